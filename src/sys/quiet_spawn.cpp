#include "sys/quiet_spawn.hpp"

#include "sys/child_process.hpp"
#include "sys/child_watch.hpp"
#include "sys/file_descriptor.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kestrel {

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNever = Clock::time_point::max();

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeQuietChild(const std::vector<char*>& argv, int reportFd, int nullFd) {
    // Both sides set the group, so neither order of running can race.
    ::setpgid(0, 0);
    ::dup2(nullFd, STDIN_FILENO);
    ::dup2(nullFd, STDOUT_FILENO);
    ::dup2(nullFd, STDERR_FILENO);
    ExecAsFreshProgram(argv, reportFd);
}

// The wait of one quiet child, whose process group has the child's pid.
class QuietWait {
public:
    QuietWait(pid_t pid, const QuietWatch& watch) : pid_(pid), watch_(watch) {
        keysWatched_ = watch.keyboardFd >= 0 && watch.readKeys;
    }

    // Answers the exit word, 0 when the end could not be learned.
    std::uint16_t UntilEnd(ChildWatch& childWatch, SpawnResult& result) {
        for (;;) {
            int status = 0;
            const pid_t changed = ::waitpid(pid_, &status, WUNTRACED | WNOHANG);
            if (changed < 0) {
                if (errno == EINTR) continue;
                return 0;
            }
            if (changed == pid_) {
                if (!WIFSTOPPED(status)) return ExitWordOf(status);
                // Nobody else can continue it: it has no terminal to be given.
                ::kill(-pid_, SIGCONT);
                continue;
            }
            if (killAt_ != kNever && MillisecondsUntil(killAt_) == 0) {
                ::kill(-pid_, SIGKILL);
                killAt_ = kNever;
            }
            const ChildWatch::Wake wake = childWatch.Sleep(result.cutShort ? -1 : watch_.endRequestFd, -1,
                                                           killAt_ != kNever ? MillisecondsUntil(killAt_) : -1,
                                                           keysWatched_ ? watch_.keyboardFd : -1);
            switch (wake) {
            case ChildWatch::Wake::EndRequested:
            case ChildWatch::Wake::TerminalLost: CutShort(result); break;
            case ChildWatch::Wake::KeysTyped: ReadKeys(result); break;
            case ChildWatch::Wake::ChildChanged:
            case ChildWatch::Wake::TimedOut: break;
            }
        }
    }

private:
    void ReadKeys(SpawnResult& result) {
        switch (watch_.readKeys()) {
        case TypedKeys::Kept: break;
        case TypedKeys::Stop:
            if (result.stopped || result.cutShort) break;
            result.stopped = true;
            ::kill(-pid_, SIGTERM);
            ::kill(-pid_, SIGCONT);
            killAt_ = Clock::now() + kStopGrace;
            break;
        case TypedKeys::Ending: CutShort(result); break;
        }
    }

    // The caller is ending or its terminal is gone: nobody waits for what
    // the child would do, and nothing more is read from the keyboard.
    void CutShort(SpawnResult& result) {
        keysWatched_ = false;
        if (result.cutShort) return;
        result.cutShort = true;
        AskToEnd(-pid_);
        const auto end = Clock::now() + kEndGrace;
        killAt_ = std::min(killAt_, end);
    }

    pid_t pid_;
    const QuietWatch& watch_;
    bool keysWatched_ = false;
    // When the process group is killed, if it has not ended by then.
    Clock::time_point killAt_ = kNever;
};

} // namespace

SpawnResult SpawnQuietly(std::span<const std::string> argv, const QuietWatch& watch) {
    if (argv.empty()) return StartFailure(ENOENT, {});
    if (ReadableNow(watch.endRequestFd)) {
        // Nobody is left to wait for the child.
        SpawnResult skipped;
        skipped.cutShort = true;
        return skipped;
    }
    const std::vector<char*> arguments = ExecArguments(argv);
    const FileDescriptor null(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null.valid()) return StartFailure(errno, argv[0]);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return StartFailure(errno, argv[0]);
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);

    ChildWatch childWatch;
    const pid_t pid = ::fork();
    if (pid < 0) return StartFailure(errno, argv[0]);
    if (pid == 0) BecomeQuietChild(arguments, writeEnd.get(), null.get());
    writeEnd.Close();
    ::setpgid(pid, pid);

    const int startError = ReadStartError(readEnd.get());
    SpawnResult ran;
    QuietWait wait(pid, watch);
    ran.exitWord = wait.UntilEnd(childWatch, ran);
    if (startError != 0) return StartFailure(startError, argv[0]);
    return ran;
}

} // namespace kestrel
