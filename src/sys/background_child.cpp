#include "sys/background_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "sys/child_process.hpp"
#include "sys/file_descriptor.hpp"

namespace kestrel {
namespace {

using Clock = std::chrono::steady_clock;

// Above every descriptor the child is handed, so that moving them into
// place never overwrites one not yet moved.
constexpr int kParking = 64;

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeBackgroundChild(const std::vector<char*>& argv, int reportFd, int nullFd, int errorFd,
                                        std::span<const int> handed, pid_t parent) {
    ::setpgid(0, 0);
    // A caller that ends without ending the child takes it along; one that
    // ended before this point would not, so that case is checked after.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    int parked[16];
    const size_t count = handed.size() < 16 ? handed.size() : 16;
    for (size_t i = 0; i < count; ++i) parked[i] = ::fcntl(handed[i], F_DUPFD, kParking);
    ::dup2(nullFd, STDIN_FILENO);
    ::dup2(nullFd, STDOUT_FILENO);
    ::dup2(errorFd >= 0 ? errorFd : nullFd, STDERR_FILENO);
    for (size_t i = 0; i < count; ++i) ::dup2(parked[i], static_cast<int>(3 + i));
    ExecAsFreshProgram(argv, reportFd, static_cast<int>(3 + count));
}

} // namespace

std::optional<BackgroundChild> BackgroundChild::Start(std::span<const std::string> argv, int errorFd,
                                                      std::span<const int> handed, int& error) {
    error = 0;
    if (argv.empty() || handed.size() > 16) {
        error = EINVAL;
        return std::nullopt;
    }
    const std::vector<char*> arguments = ExecArguments(argv);
    const FileDescriptor null(::open("/dev/null", O_RDWR | O_CLOEXEC));
    int fds[2];
    if (!null.valid() || ::pipe2(fds, O_CLOEXEC) != 0) {
        error = errno;
        return std::nullopt;
    }
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = errno;
        return std::nullopt;
    }
    if (pid == 0) BecomeBackgroundChild(arguments, writeEnd.get(), null.get(), errorFd, handed, parent);
    writeEnd.Close();
    ::setpgid(pid, pid);
    BackgroundChild child(pid);
    error = ReadStartError(readEnd.get());
    if (error != 0) return std::nullopt; // the destructor reaps it
    return child;
}

BackgroundChild::~BackgroundChild() {
    if (pid_ < 0 || ended_) return;
    Kill();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
}

void BackgroundChild::Kill() {
    if (pid_ >= 0 && !ended_) ::kill(-pid_, SIGKILL);
}

std::optional<std::uint16_t> BackgroundChild::Ended(std::chrono::milliseconds timeout) {
    if (ended_ || pid_ < 0) return ended_;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t changed = ::waitpid(pid_, &status, WNOHANG);
        if (changed == pid_ && (WIFEXITED(status) || WIFSIGNALED(status))) {
            ended_ = ExitWordOf(status);
            return ended_;
        }
        if (changed < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) return std::nullopt;
        // A child's end has no descriptor to wait on here; a short sleep
        // keeps the wait cheap.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace kestrel
