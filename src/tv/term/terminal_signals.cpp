/*
 * Routes terminal-related signals to the input loop through a non-blocking pipe: each handler
 * writes one byte, and drain() reads them all and sums them up. Resize and continue only note that
 * they happened, while SIGTSTP restores the terminal and stops the process inside the handler. The
 * first termination-type signal records its number for the loop; any later one restores the
 * terminal and takes its default action at once. The constructor installs every handler and the
 * destructor puts the previous ones back.
 */
#include "tv/term/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "tv/signal_ending.hpp"
#include "tv/term/terminal_restore.hpp"

namespace tv {
namespace {

constexpr char kResized = 'W';
constexpr char kContinued = 'C';
constexpr char kStopRequested = 'S';

std::atomic<int> gPipeWriteEnd{-1};
std::atomic<int> gStopSignal{0};

void Notify(char what) {
    // The write end is -1 when no TerminalSignals exists, so a late signal writes nothing.
    const int fd = gPipeWriteEnd.load();
    if (fd < 0) return;
    // errno is saved and restored because the handler may interrupt code that is about to read
    // errno.
    const int savedErrno = errno;
    // A full pipe already holds a notice; losing this one changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(fd, &what, 1);
    errno = savedErrno;
}

void OnWindowChange(int) { Notify(kResized); }
void OnContinue(int) { Notify(kContinued); }

// Stopped from outside: give the shell its terminal back first. SIGSTOP
// cannot be caught, so this handler stays in place for the next time.
void OnTerminalStop(int) {
    RestoreTerminalNow();
    ::raise(SIGSTOP);
}

void OnStopRequest(int signal) {
    int none = 0;
    // The exchange succeeds only while no stop is recorded. Example: SIGINT and then SIGTERM: the
    // first is passed to the loop, and the second restores the terminal and ends the process.
    if (gStopSignal.compare_exchange_strong(none, signal)) {
        Notify(kStopRequested);
        return;
    }
    RestoreTerminalNow();
    RaiseWithDefaultAction(signal);
}

struct Handling {
    int signal;
    void (*handler)(int);
};

const std::array kHandled = {
    Handling{SIGWINCH, OnWindowChange}, Handling{SIGCONT, OnContinue},     Handling{SIGTSTP, OnTerminalStop},
    Handling{SIGTERM, OnStopRequest},   Handling{SIGHUP, OnStopRequest},   Handling{SIGINT, OnStopRequest},
    Handling{SIGQUIT, OnStopRequest},   Handling{SIGUSR1, OnStopRequest},  Handling{SIGUSR2, OnStopRequest},
};

// SA_RESTART lets interrupted system calls restart where the kernel allows it; the previous action
// is returned for the destructor.
struct sigaction Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous {};
    ::sigaction(signal, &action, &previous);
    return previous;
}

} // namespace

TerminalSignals::TerminalSignals() {
    int fds[2];
    // Without a pipe no handler is installed and valid() is false.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    readEnd_.reset(fds[0]);
    writeEnd_.reset(fds[1]);
    gPipeWriteEnd.store(writeEnd_.get());
    gStopSignal.store(0);
    static_assert(kHandled.size() == std::tuple_size_v<decltype(previous_)>);
    for (size_t i = 0; i < kHandled.size(); ++i) previous_[i] = Install(kHandled[i].signal, kHandled[i].handler);
}

TerminalSignals::~TerminalSignals() {
    if (!valid()) return;
    for (size_t i = 0; i < kHandled.size(); ++i) ::sigaction(kHandled[i].signal, &previous_[i], nullptr);
    gPipeWriteEnd.store(-1);
}

TerminalSignals::Pending TerminalSignals::drain() {
    Pending pending;
    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(readEnd_.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            // Several bytes of one kind merge into one flag; a stop byte carries no number, so the
            // signal is read from gStopSignal.
            pending.resized = pending.resized || buffer[i] == kResized;
            pending.continued = pending.continued || buffer[i] == kContinued;
            if (buffer[i] == kStopRequested) pending.stopSignal = gStopSignal.load();
        }
    }
    return pending;
}

} // namespace tv
