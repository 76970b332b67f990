/*
 * Catches nine signals and turns each into a single byte on a non-blocking pipe, which Drain
 * reads. The first request to end stores its signal in g_stopSignal and also writes to a second
 * pipe that is never read, so EndRequestFd stays readable from then on. A later request restores
 * the terminal and re-raises with the default action. The pipe ends live in atomics so the
 * handlers can reach them. The destructor puts the earlier handlers back before setting the
 * atomics to -1, so a late handler finds -1 and writes nothing.
 */
#include "term/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "term/signal_ending.hpp"
#include "term/terminal_restore.hpp"

namespace term {
namespace {

// The bytes written to the pipe; Drain maps them back to flags.
constexpr char kResized = 'W';
constexpr char kContinued = 'C';
constexpr char kStopRequested = 'S';

std::atomic<int> g_pipeWriteEnd{-1};
std::atomic<int> g_endNoticeWriteEnd{-1};
std::atomic<int> g_endNoticeReadEnd{-1};
// 0 until the first request to end, then that request's signal for good.
std::atomic<int> g_stopSignal{0};

void Write(const std::atomic<int>& pipeEnd, char what) {
    const int fd = pipeEnd.load();
    if (fd < 0) return;
    // write may change errno, and the interrupted code may be about to read errno.
    const int savedErrno = errno;
    // A full pipe already holds a notice; losing this one changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(fd, &what, 1);
    errno = savedErrno;
}

void Notify(char what) { Write(g_pipeWriteEnd, what); }

void OnWindowChange(int) { Notify(kResized); }
void OnContinue(int) { Notify(kContinued); }

// Stopped from outside: give the shell its terminal back first. SIGSTOP
// cannot be caught, so this handler stays in place for the next time.
void OnTerminalStop(int) {
    RestoreTerminalNow();
    ::raise(SIGSTOP);
}

void OnStopRequest(int signal, siginfo_t* info, void*) {
    // The terminal's own interrupt keys reach this process only while a
    // child program has the terminal (the keys are plain keys in raw mode),
    // in the moments the terminal changes hands: they were meant for the child.
    if ((signal == SIGINT || signal == SIGQUIT) && info != nullptr && info->si_code == SI_KERNEL) return;
    int none = 0;
    // The exchange from 0 succeeds only once, so only the first request is queued.
    if (g_stopSignal.compare_exchange_strong(none, signal)) {
        Notify(kStopRequested);
        Write(g_endNoticeWriteEnd, kStopRequested);
        return;
    }
    // A second request means the first was never taken, so the process ends at once, with the
    // terminal given back.
    RestoreTerminalNow();
    RaiseWithDefaultAction(signal);
}

// Exactly one handler is set; informedHandler selects the SA_SIGINFO form, which receives the
// siginfo_t checked for SI_KERNEL.
struct Handling {
    int signal;
    void (*handler)(int) = nullptr;
    void (*informedHandler)(int, siginfo_t*, void*) = nullptr;
};

// The order must match previous_, whose size the constructor checks against this array.
const std::array kHandled = {
    Handling{SIGWINCH, OnWindowChange},        Handling{SIGCONT, OnContinue},
    Handling{SIGTSTP, OnTerminalStop},         Handling{SIGTERM, nullptr, OnStopRequest},
    Handling{SIGHUP, nullptr, OnStopRequest},  Handling{SIGINT, nullptr, OnStopRequest},
    Handling{SIGQUIT, nullptr, OnStopRequest}, Handling{SIGUSR1, nullptr, OnStopRequest},
    Handling{SIGUSR2, nullptr, OnStopRequest},
};

struct sigaction Install(const Handling& handling) {
    struct sigaction action {};
    if (handling.informedHandler != nullptr) {
        action.sa_sigaction = handling.informedHandler;
        action.sa_flags = SA_SIGINFO;
    } else {
        action.sa_handler = handling.handler;
    }
    // No other signals are blocked while a handler runs.
    sigemptyset(&action.sa_mask);
    // OR-ed in, so SA_SIGINFO stays. Slow calls interrupted by these signals restart instead of
    // failing with EINTR.
    action.sa_flags |= SA_RESTART;
    struct sigaction previous {};
    ::sigaction(handling.signal, &action, &previous);
    return previous;
}

} // namespace

TerminalSignals::TerminalSignals() {
    int fds[2];
    // If either pipe fails, the constructor returns before installing anything; Valid() is then
    // false and the destructor does nothing.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    readEnd_ = kestrel::FileDescriptor(fds[0]);
    writeEnd_ = kestrel::FileDescriptor(fds[1]);
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    endReadEnd_ = kestrel::FileDescriptor(fds[0]);
    endWriteEnd_ = kestrel::FileDescriptor(fds[1]);
    // The ends are published only once both pipes exist, so a handler never sees half a setup.
    g_pipeWriteEnd.store(writeEnd_.get());
    g_endNoticeWriteEnd.store(endWriteEnd_.get());
    g_endNoticeReadEnd.store(endReadEnd_.get());
    g_stopSignal.store(0);
    static_assert(kHandled.size() == std::tuple_size_v<decltype(previous_)>);
    for (size_t i = 0; i < kHandled.size(); ++i) previous_[i] = Install(kHandled[i]);
}

TerminalSignals::~TerminalSignals() {
    if (!Valid()) return;
    for (size_t i = 0; i < kHandled.size(); ++i) ::sigaction(kHandled[i].signal, &previous_[i], nullptr);
    g_pipeWriteEnd.store(-1);
    g_endNoticeWriteEnd.store(-1);
    g_endNoticeReadEnd.store(-1);
}

int EndRequestFd() { return g_endNoticeReadEnd.load(); }

TerminalSignals::Pending TerminalSignals::Drain() {
    Pending pending;
    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(readEnd_.get(), buffer, sizeof buffer);
        // EINTR retries; end of file or an empty non-blocking pipe (EAGAIN) ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            // Many resize bytes collapse into one flag.
            pending.resized = pending.resized || buffer[i] == kResized;
            pending.continued = pending.continued || buffer[i] == kContinued;
            // The byte only says a request came; which signal it was comes from g_stopSignal.
            if (buffer[i] == kStopRequested) pending.stopSignal = g_stopSignal.load();
        }
    }
    return pending;
}

} // namespace term
