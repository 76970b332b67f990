#include "sys/child_watch.hpp"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace kestrel {

namespace {

// Without a signal descriptor the child is looked at this often instead.
constexpr int kFallbackLookMs = 100;

sigset_t ChildSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    return set;
}

void Drain(int fd) {
    signalfd_siginfo info{};
    while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {}
}

} // namespace

ChildWatch::ChildWatch() {
    const sigset_t child = ChildSignal();
    sigset_t previous;
    if (::sigprocmask(SIG_BLOCK, &child, &previous) == 0) blocked_ = !sigismember(&previous, SIGCHLD);
    signalFd_ = ::signalfd(-1, &child, SFD_CLOEXEC | SFD_NONBLOCK);
}

ChildWatch::~ChildWatch() {
    if (signalFd_ >= 0) ::close(signalFd_);
    // A SIGCHLD still pending is discarded by its default action.
    if (blocked_) {
        const sigset_t child = ChildSignal();
        ::sigprocmask(SIG_UNBLOCK, &child, nullptr);
    }
}

ChildWatch::Wake ChildWatch::Sleep(int endRequestFd, int terminalFd, int timeoutMs, int keyboardFd) {
    int wait = timeoutMs;
    if (signalFd_ < 0 && (wait < 0 || wait > kFallbackLookMs)) wait = kFallbackLookMs;
    // A terminal is watched for its hang-up only: what is typed is the child's.
    pollfd fds[4] = {{signalFd_, POLLIN, 0}, {endRequestFd, POLLIN, 0}, {terminalFd, 0, 0}, {keyboardFd, POLLIN, 0}};
    const int ready = ::poll(fds, 4, wait);
    if (ready < 0) return Wake::ChildChanged; // a signal came; looking again costs nothing
    if (ready == 0) return signalFd_ < 0 ? Wake::ChildChanged : Wake::TimedOut;
    if ((fds[2].revents | fds[3].revents) & (POLLHUP | POLLERR)) return Wake::TerminalLost;
    if (fds[1].revents & POLLIN) return Wake::EndRequested;
    if (fds[3].revents & POLLIN) return Wake::KeysTyped;
    if (fds[0].revents & POLLIN) Drain(signalFd_);
    return Wake::ChildChanged;
}

bool ReadableNow(int fd) {
    if (fd < 0) return false;
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

} // namespace kestrel
