/*
 * Resets a caught signal to its default action, unblocks it and raises it.
 */
#include "term/signal_ending.hpp"

#include <signal.h>

namespace term {

void RaiseWithDefaultAction(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Inside its own handler the signal is blocked, and raised while blocked it would only stay
    // pending.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
}

} // namespace term
