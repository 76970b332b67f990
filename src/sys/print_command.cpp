#include "sys/print_command.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestrel {
namespace {

// The command's name, looked up on PATH; nothing from outside is ever added
// to its command line.
constexpr const char* kPrintCommand = "lpr";

// How often the end of the command is looked for while waiting for it.
constexpr auto kReapInterval = std::chrono::milliseconds(5);

// Signals that the caller may ignore or catch, which a fresh program expects
// at their defaults.
constexpr std::array kDefaultSignals{SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGXFSZ};

// The file actions and attributes of one start, released however it ends.
class SpawnSetup {
public:
    SpawnSetup() {
        okay_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        okay_ = ::posix_spawnattr_init(&attr_) == 0 && okay_;
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Standard input from the pipe, output and errors to /dev/null, none of
    // the caller's other files; default signals, none blocked, a group of its own.
    bool Prepare(int pipeReadFd) {
        if (!okay_) return false;
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : kDefaultSignals) sigaddset(&defaults, signal);
        sigset_t none;
        sigemptyset(&none);
        return ::posix_spawn_file_actions_adddup2(&actions_, pipeReadFd, STDIN_FILENO) == 0 &&
               ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               ::posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO) == 0 &&
               ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0 &&
               ::posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
               ::posix_spawnattr_setsigmask(&attr_, &none) == 0 && ::posix_spawnattr_setpgroup(&attr_, 0) == 0 &&
               ::posix_spawnattr_setflags(&attr_,
                                          POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP) == 0;
    }

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attr_{};
    bool okay_ = false;
};

} // namespace

PrintCommand::~PrintCommand() { Kill(); }

bool PrintCommand::Start() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return false;
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);
    SpawnSetup setup;
    if (!setup.Prepare(readEnd.get())) return false;
    std::string name{kPrintCommand};
    std::array<char*, 2> argv{name.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, kPrintCommand, setup.Actions(), setup.Attributes(), argv.data(), environ) != 0)
        return false;
    pid_ = pid;
    // A command that stops reading must not hold the caller in a write.
    const int flags = ::fcntl(writeEnd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(writeEnd.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        Kill();
        return false;
    }
    input_ = std::move(writeEnd);
    return true;
}

bool PrintCommand::Reap(bool block, std::optional<int>& status) {
    for (;;) {
        int waitStatus = 0;
        const pid_t changed = ::waitpid(pid_, &waitStatus, block ? 0 : WNOHANG);
        if (changed == 0) return false;
        if (changed < 0 && errno == EINTR) continue;
        // Ended, or no longer ours to wait for: its end is then unknown.
        pid_ = -1;
        if (changed > 0) status = waitStatus;
        return true;
    }
}

bool PrintCommand::Finish(std::chrono::milliseconds bound) {
    const bool inputClosed = input_.Close();
    if (pid_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::optional<int> status;
    while (!Reap(false, status)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Kill();
            return false;
        }
        std::this_thread::sleep_for(kReapInterval);
    }
    return inputClosed && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void PrintCommand::Kill() {
    input_.Close();
    if (pid_ < 0) return;
    // The whole group: a script's children go with it.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    std::optional<int> status;
    Reap(true, status);
}

} // namespace kestrel
