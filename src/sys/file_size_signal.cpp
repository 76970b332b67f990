/*
 * Sets the action for SIGXFSZ to ignore, with an empty mask.
 */
#include "sys/file_size_signal.hpp"

#include <csignal>

namespace kestrel {

void IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace kestrel
