/*
 * Holds the steps that every way of starting a child shares. The parent builds argv with
 * ExecArguments before forking, the child calls ExecAsFreshProgram, and the parent then calls
 * ReadStartError on the pipe's read end to learn whether the exec worked. ExitWordOf and
 * MillisecondsUntil serve the later waits for the child.
 */
#include "sys/child_process.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {

namespace {

// Signals the caller may ignore or catch, which a fresh program expects at
// their defaults (caught ones are reset by exec itself, ignored ones are not).
constexpr std::array kDefaultSignals{SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGXFSZ};

} // namespace

std::vector<char*> ExecArguments(std::span<const std::string> argv) {
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    // execv takes char*, though it leaves the strings unchanged; the trailing nullptr ends the
    // list.
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    return arguments;
}

void ExecAsFreshProgram(const std::vector<char*>& argv, int reportFd, int firstClosed) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : kDefaultSignals) ::sigaction(signal, &standard, nullptr);
    // A blocked mask survives exec, so a SIGCHLD that a ChildWatch blocked would stay blocked in
    // the new program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The caller's own files stay the caller's.
    ::close_range(static_cast<unsigned>(firstClosed), ~0U, CLOSE_RANGE_CLOEXEC);

    ::execv(argv[0], argv.data());
    // Reached only when execv failed; reportFd is still open here, since close_range only marked
    // it close-on-exec.
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

int ReadStartError(int readFd) {
    int error = 0;
    ssize_t count;
    do count = ::read(readFd, &error, sizeof error);
    while (count < 0 && errno == EINTR);
    // A short read, or an end of file without a word, counts as success.
    return count == sizeof error ? error : 0;
}

std::uint16_t ExitWordOf(int status) {
    // Exit code 3 gives 0x0003; an end by signal 15 gives 0x010F.
    if (WIFEXITED(status)) return static_cast<std::uint16_t>(WEXITSTATUS(status) & 0xFF);
    if (WIFSIGNALED(status)) return static_cast<std::uint16_t>(0x0100 | (WTERMSIG(status) & 0xFF));
    return 0;
}

void AskToEnd(pid_t target) {
    ::kill(target, SIGHUP);
    ::kill(target, SIGTERM);
    ::kill(target, SIGCONT);
}

int MillisecondsUntil(std::chrono::steady_clock::time_point when) {
    // Rounded up, so a wait never ends before the deadline: 1.2 ms left gives 2, and a deadline
    // already past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

} // namespace kestrel
