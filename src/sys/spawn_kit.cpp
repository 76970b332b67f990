#include "sys/spawn_kit.hpp"

#include "sys/child_process.hpp"
#include "sys/child_watch.hpp"
#include "sys/file_descriptor.hpp"
#include "sys/paths.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace kestrel {

namespace {

// Blocks one signal for the length of a scope (or until Restore).
class BlockedSignal {
public:
    explicit BlockedSignal(int signal) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~BlockedSignal() { Restore(); }
    BlockedSignal(const BlockedSignal&) = delete;
    BlockedSignal& operator=(const BlockedSignal&) = delete;

    void Restore() {
        if (restored_) return;
        ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
        restored_ = true;
    }

private:
    sigset_t previous_{};
    bool restored_ = false;
};

// Without job control the child shares the caller's process group, so the
// caller ignores the terminal's interrupt keys while it waits, as a DOS
// program's parent would not be ended by its child's Ctrl+C. With job
// control they reach the child's group only, and the caller keeps its own
// handling: a SIGINT then can only come from a kill.
class IgnoredInterrupts {
public:
    IgnoredInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &previousInt_);
        ::sigaction(SIGQUIT, &ignore, &previousQuit_);
    }
    ~IgnoredInterrupts() {
        ::sigaction(SIGINT, &previousInt_, nullptr);
        ::sigaction(SIGQUIT, &previousQuit_, nullptr);
    }
    IgnoredInterrupts(const IgnoredInterrupts&) = delete;
    IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousQuit_ {};
};

// The controlling terminal, handed to the child's process group when this
// process has it in the foreground, and taken back with the mode it had.
class TerminalHandover {
public:
    TerminalHandover() : tty_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (!tty_.valid()) return;
        jobControl_ = ::tcgetpgrp(tty_.get()) == ::getpgrp();
        hasMode_ = jobControl_ && ::tcgetattr(tty_.get(), &mode_) == 0;
    }
    ~TerminalHandover() {
        if (!jobControl_) return;
        SetForeground(::getpgrp());
        // A child that died in raw mode (or with echo off) leaves nothing behind.
        if (hasMode_) ::tcsetattr(tty_.get(), TCSADRAIN, &mode_);
    }
    TerminalHandover(const TerminalHandover&) = delete;
    TerminalHandover& operator=(const TerminalHandover&) = delete;

    bool JobControl() const { return jobControl_; }
    int Fd() const { return tty_.get(); }
    void GiveTo(pid_t group) const {
        if (jobControl_) SetForeground(group);
    }

private:
    // Changing the foreground group from outside it raises SIGTTOU unless
    // that signal is blocked.
    void SetForeground(pid_t group) const {
        const BlockedSignal ttou(SIGTTOU);
        ::tcsetpgrp(tty_.get(), group);
    }

    FileDescriptor tty_;
    termios mode_{};
    bool jobControl_ = false;
    bool hasMode_ = false;
};

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeChild(const std::vector<char*>& argv, int reportFd, const TerminalHandover& terminal) {
    if (terminal.JobControl()) {
        // SIGTTOU is still blocked, inherited from the parent.
        ::setpgid(0, 0);
        ::tcsetpgrp(terminal.Fd(), ::getpid());
    }
    ExecAsFreshProgram(argv, reportFd);
}

// A stopped child is given the terminal again and continued, except when it
// stopped for touching a terminal that this process cannot hand over: that
// would only stop it again.
void ContinueStopped(pid_t pid, int stop, const TerminalHandover& terminal) {
    if (terminal.JobControl()) {
        terminal.GiveTo(pid);
        ::kill(-pid, SIGCONT);
    } else if (stop != SIGTTIN && stop != SIGTTOU) {
        ::kill(pid, SIGCONT);
    }
}

// Waits for the child's end; an end request or a lost terminal ends the
// child first (and sets cutShort). Answers the exit word, 0 when the end
// could not be learned.
std::uint16_t WaitForEnd(pid_t pid, const TerminalHandover& terminal, ChildWatch& watch, int endRequestFd,
                         bool& cutShort) {
    const pid_t target = terminal.JobControl() ? -pid : pid;
    std::optional<std::chrono::steady_clock::time_point> killAt;
    for (;;) {
        int status = 0;
        const pid_t changed = ::waitpid(pid, &status, WUNTRACED | WNOHANG);
        if (changed < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (changed == pid) {
            if (!WIFSTOPPED(status)) return ExitWordOf(status);
            ContinueStopped(pid, WSTOPSIG(status), terminal);
            continue;
        }
        if (killAt && MillisecondsUntil(*killAt) == 0) {
            ::kill(target, SIGKILL);
            killAt.reset();
        }
        // Once the child is being ended, only its end is waited for.
        const ChildWatch::Wake wake = watch.Sleep(cutShort ? -1 : endRequestFd, cutShort ? -1 : terminal.Fd(),
                                                  killAt ? MillisecondsUntil(*killAt) : -1);
        if (!cutShort && (wake == ChildWatch::Wake::EndRequested || wake == ChildWatch::Wake::TerminalLost)) {
            cutShort = true;
            AskToEnd(target);
            killAt = std::chrono::steady_clock::now() + kEndGrace;
        }
    }
}

bool DirectoryExists(std::string_view directory) {
    if (directory.empty()) return true;
    struct stat status {};
    return ::stat(std::string{directory}.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::int16_t DosErrorOf(int error, std::string_view program) {
    switch (error) {
    case ENOENT: return DirectoryExists(DirectoryPart(program)) ? kDosFileNotFound : kDosPathNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EACCES:
    case EPERM: return kDosAccessDenied;
    case ENOMEM: return kDosInsufficientMemory;
    case ENOEXEC: return kDosInvalidFormat;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    default: return kSpawnKitFailure;
    }
}

} // namespace

SpawnResult StartFailure(int error, std::string_view program) {
    SpawnResult failure;
    failure.result = DosErrorOf(error, program);
    if (failure.result == kSpawnKitFailure) failure.kitError = static_cast<std::int16_t>(error);
    return failure;
}

SpawnResult SpawnAndWait(std::span<const std::string> argv, int endRequestFd) {
    if (argv.empty()) return StartFailure(ENOENT, {});
    if (ReadableNow(endRequestFd)) {
        // Nobody is left to see the program run.
        SpawnResult skipped;
        skipped.cutShort = true;
        return skipped;
    }
    const std::vector<char*> arguments = ExecArguments(argv);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return StartFailure(errno, argv[0]);
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);

    const TerminalHandover terminal;
    std::optional<IgnoredInterrupts> interrupts;
    if (!terminal.JobControl()) interrupts.emplace();
    ChildWatch watch;
    BlockedSignal ttou(SIGTTOU);
    const pid_t pid = ::fork();
    if (pid < 0) return StartFailure(errno, argv[0]);
    if (pid == 0) BecomeChild(arguments, writeEnd.get(), terminal);
    ttou.Restore();
    writeEnd.Close();
    if (terminal.JobControl()) {
        // Both sides set the group, so neither order of running can race.
        ::setpgid(pid, pid);
        terminal.GiveTo(pid);
    }

    const int startError = ReadStartError(readEnd.get());
    bool cutShort = false;
    const std::uint16_t exitWord = WaitForEnd(pid, terminal, watch, endRequestFd, cutShort);
    if (startError != 0) return StartFailure(startError, argv[0]);
    SpawnResult ran;
    ran.exitWord = exitWord;
    ran.cutShort = cutShort;
    return ran;
}

} // namespace kestrel
