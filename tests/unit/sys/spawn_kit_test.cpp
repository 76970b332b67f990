/*
 * Tests SpawnAndWait, which starts a program from an argument vector, waits for it and answers a
 * SpawnResult. In that result, `result` is 0 or a DOS error code, or kSpawnKitFailure with the
 * errno in kitError. `exitWord` holds the exit code in its low byte, or 0x0100 plus the signal
 * that ended the child, and `cutShort` marks a wait ended by a request read from an optional
 * descriptor. Tables of cases cover how children end, why they cannot start and how a request
 * escalates from SIGHUP to SIGTERM to SIGKILL. Terminal cases run in a TerminalSession, so process
 * groups, modes and hang-up are checked on a fresh pseudo-terminal.
 */
#include "sys/spawn_kit.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/printable_text.hpp"
#include "unit/sys/spawn_terminal_session.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace kestrel {
namespace {

using testing::ReadFile;
using testing::TemporaryDirectory;
using testing::WriteFile;

// Calls the one-argument form, which takes no end request, so each case can pass a braced list of
// strings.
SpawnResult Spawn(std::vector<std::string> argv) { return SpawnAndWait(argv); }

// --- Programs that run: the exit word tells how they ended. -------------

struct EndCase {
    const char* name;
    const char* script;
    // For example, exit 255 gives 0x00FF, while a child ended by SIGTERM gives 0x0100 | SIGTERM.
    std::uint16_t exitWord;

    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class ChildEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChildEndTest, AnswersTheExitWordOfTheChild) {
    const auto result = Spawn({"/bin/sh", "-c", GetParam().script});
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.kitError, 0);
    EXPECT_EQ(result.exitWord, GetParam().exitWord);
}

INSTANTIATE_TEST_SUITE_P(Ends, ChildEndTest,
                         ::testing::Values(EndCase{"Success", "exit 0", 0x0000}, EndCase{"ExitCode", "exit 3", 0x0003},
                                           EndCase{"ExitCodeLowByte", "exit 255", 0x00FF},
                                           EndCase{"KilledBySignal", "kill -TERM $$", 0x0100 | SIGTERM},
                                           // Stopping does not end the wait: the child goes on and ends by itself.
                                           EndCase{"StoppedAndContinued", "kill -STOP $$; exit 4", 0x0004},
                                           // The caller ignores SIGINT while it waits; the child must not inherit that.
                                           EndCase{"InterruptHasItsDefault", "kill -INT $$; exit 9", 0x0100 | SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Programs that cannot be started: DOS error codes. --------------------

struct StartCase {
    const char* name;
    std::string (*program)(const TemporaryDirectory& dir);
    std::int16_t result;

    friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class StartFailureTest : public ::testing::TestWithParam<StartCase> {};

// Every start failure must answer only a DOS code, with no errno in kitError and no exit word.
TEST_P(StartFailureTest, MapsTheFailureToTheDosCode) {
    const TemporaryDirectory dir;
    const std::string program = GetParam().program(dir);
    const auto result = Spawn({program, "argument"});
    EXPECT_EQ(result.result, GetParam().result) << testing::Printable(program);
    EXPECT_EQ(result.kitError, 0);
    EXPECT_EQ(result.exitWord, 0);
    // Nothing ran in its place: no shell took a file it cannot execute.
    EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

// Writes contents to a file named program in dir and sets its mode, so one helper yields both the
// non-executable file and the file with the execute bit but no program format.
std::string WithMode(const TemporaryDirectory& dir, std::string_view contents, mode_t mode) {
    const std::string path = dir.File("program");
    WriteFile(path, contents);
    ::chmod(path.c_str(), mode);
    return path;
}

// A missing last name expects file-not-found. A missing or non-directory earlier component expects
// path-not-found. A directory or a file without execute permission expects access-denied, and an
// executable file with no format this system runs expects invalid-format.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartFailureTest,
    ::testing::Values(
        StartCase{"MissingFile", [](const TemporaryDirectory& d) { return d.File("missing"); }, kDosFileNotFound},
        StartCase{"MissingDirectory", [](const TemporaryDirectory& d) { return d.File("no/such/program"); },
                  kDosPathNotFound},
        StartCase{"FileInThePlaceOfADirectory",
                  [](const TemporaryDirectory& d) { return WithMode(d, "x", 0644) + "/program"; }, kDosPathNotFound},
        StartCase{"EmptyName", [](const TemporaryDirectory&) { return std::string(); }, kDosFileNotFound},
        StartCase{"NotExecutable", [](const TemporaryDirectory& d) { return WithMode(d, "touch ran\n", 0644); },
                  kDosAccessDenied},
        StartCase{"Directory", [](const TemporaryDirectory& d) { return d.Path(); }, kDosAccessDenied},
        // A file with the execute bit that is no program of this system (a DOS
        // .COM image, or a script without "#!") is refused, never run by a shell.
        StartCase{"NoProgramOfThisSystem", [](const TemporaryDirectory& d) { return WithMode(d, "touch ran\n", 0755); },
                  kDosInvalidFormat},
        StartCase{"ComImage", [](const TemporaryDirectory& d) { return WithMode(d, "\xB4\x4C\xCD\x21", 0755); },
                  kDosInvalidFormat}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnKitTest, NoArgumentsAtAllIsAMissingFile) { EXPECT_EQ(SpawnAndWait({}).result, kDosFileNotFound); }

TEST(SpawnKitTest, AFailureWithoutADosCodeIsTheKitsOwnWithTheErrno) {
    // One argument longer than the kernel accepts: E2BIG, which DOS never knew.
    const auto result = Spawn({"/bin/true", std::string(256 * 1024, 'x')});
    // E2BIG has no DOS counterpart, so the generic kit code comes back with the errno kept in
    // kitError.
    EXPECT_EQ(result.result, kSpawnKitFailure);
    EXPECT_EQ(result.kitError, E2BIG);
}

TEST(SpawnKitTest, TooManyOpenFilesIsItsOwnCode) {
    rlimit previous{};
    ::getrlimit(RLIMIT_NOFILE, &previous);
    rlimit tight = previous;
    // With the soft limit at three, no descriptor above 2 can be opened, and the failure that
    // follows must come back as kDosTooManyOpenFiles rather than the generic kit code.
    tight.rlim_cur = 3; // standard input, output and error, nothing more
    ::setrlimit(RLIMIT_NOFILE, &tight);
    const auto result = Spawn({"/bin/true"});
    ::setrlimit(RLIMIT_NOFILE, &previous);
    EXPECT_EQ(result.result, kDosTooManyOpenFiles);
}

TEST(SpawnKitTest, ArgumentsReachTheChildExactly) {
    const TemporaryDirectory dir;
    // The value holds a quote, a command substitution, backticks, double quotes, a backslash, a
    // glob and a newline, each of which a shell would act on if the argument passed through one.
    const std::string nasty = "it's $(touch ran); `x` \"q\" \\ *\nline";
    // sh fills $0, so nasty is $1, the empty string is $2 and the output path is $3. If the empty
    // argument were dropped, the path would shift into $2 and the redirect would break.
    const auto result =
        Spawn({"/bin/sh", "-c", "printf '%s|%s' \"$1\" \"$2\" > \"$3\"", "sh", nasty, "", dir.File("out")});
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(ReadFile(dir.File("out")), nasty + "|");
    EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

TEST(SpawnKitTest, TheCallersOpenFilesAreNotInherited) {
    const TemporaryDirectory dir;
    WriteFile(dir.File("file"), "x");
    const int fd = ::open(dir.File("file").c_str(), O_RDONLY); // deliberately without O_CLOEXEC
    ASSERT_GE(fd, 3);
    const auto result = Spawn({"/bin/sh", "-c", "test -e /proc/self/fd/" + std::to_string(fd)});
    ::close(fd);
    // test -e exits 1 when /proc/self/fd/N does not exist in the child, so exit word 1 means the
    // descriptor was not there.
    EXPECT_EQ(result.exitWord, 1);
}

TEST(SpawnKitTest, TheFileSizeSignalHasItsDefaultInTheChild) {
    // The caller ignores SIGXFSZ so that its own saves fail with EFBIG; a
    // program it starts is ended by the signal as from a shell.
    const TemporaryDirectory dir;
    const testing::ScopedFileSizeLimit limit(1024);
    // head writes 4096 bytes against a 1024-byte limit. exec replaces the shell with head, so the
    // signal that ends head decides the exit word.
    const auto result = Spawn({"/bin/sh", "-c", "exec head -c 4096 /dev/zero > \"$0\"", dir.File("big")});
    EXPECT_EQ(result.exitWord, 0x0100 | SIGXFSZ);
}

TEST(SpawnKitTest, TheCallersSignalHandlingComesBack) {
    // The SIGINT disposition and the signal mask are both compared after the spawn, since the wait
    // changes how SIGINT is handled and must hand both back.
    struct sigaction previous {};
    ::sigaction(SIGINT, nullptr, &previous);
    Spawn({"/bin/true"});
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, previous.sa_handler);
    sigset_t mask;
    ::sigprocmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGTTOU));
}

// --- The caller asked to end while the child runs. ------------------------

// A named pipe as the end request: the child itself makes the request once
// it runs (by writing to the pipe), so that it is known to be under way.
class EndRequestPipe {
public:
    // A FIFO opened read-only with O_NONBLOCK does not wait for a writer. It turns readable only
    // once the child writes to the path, and O_CLOEXEC keeps it out of the child.
    explicit EndRequestPipe(const TemporaryDirectory& dir) : path_(dir.File("end-request")) {
        ::mkfifo(path_.c_str(), 0600);
        fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~EndRequestPipe() { ::close(fd_); }
    EndRequestPipe(const EndRequestPipe&) = delete;
    EndRequestPipe& operator=(const EndRequestPipe&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

struct EndRequestCase {
    const char* name;
    const char* traps; // what the child ignores
    std::uint16_t exitWord;

    friend void PrintTo(const EndRequestCase& c, std::ostream* out) { *out << c.name; }
};

class EndRequestTest : public ::testing::TestWithParam<EndRequestCase> {};

TEST_P(EndRequestTest, EndsTheChildAndTheWait) {
    const TemporaryDirectory dir;
    const EndRequestPipe request(dir);
    ASSERT_GE(request.Fd(), 0);
    // sh -c puts the path in $0. The child makes the request only after its traps are set, then
    // execs sleep, which keeps the signals the shell ignored.
    const std::string script = std::string{GetParam().traps} + " echo end > \"$0\"; exec sleep 1000";
    const auto result = SpawnAndWait(std::vector<std::string>{"/bin/sh", "-c", script, request.Path()}, request.Fd());
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(result.exitWord, GetParam().exitWord);
}

// Each case ignores one more signal: no traps ends at SIGHUP, ignoring HUP ends at SIGTERM, and
// ignoring both leaves only SIGKILL, which cannot be ignored.
INSTANTIATE_TEST_SUITE_P(Children, EndRequestTest,
                         ::testing::Values(EndRequestCase{"EndedByTheHangUp", "", 0x0100 | SIGHUP},
                                           // An interactive shell ignores SIGTERM, other programs SIGHUP (nohup).
                                           EndRequestCase{"IgnoringTheHangUp", "trap '' HUP;", 0x0100 | SIGTERM},
                                           EndRequestCase{"IgnoringBoth", "trap '' HUP TERM;", 0x0100 | SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnKitTest, NothingStartsOnceTheRequestIsMade) {
    const TemporaryDirectory dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The request is already readable before the call, so the spawn must give up without starting
    // the shell, still answering result 0 with cutShort set.
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    const auto result =
        SpawnAndWait(std::vector<std::string>{"/bin/sh", "-c", "touch \"$0\"", dir.File("ran")}, fds[0]);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(result.result, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

TEST(SpawnKitTest, WithoutARequestTheWaitIsNotCutShort) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The write end stays open across the call. With no writer left, the read end would poll
    // readable at end-of-file and could look like a request.
    const auto result = SpawnAndWait(std::vector<std::string>{"/bin/sh", "-c", "exit 5"}, fds[0]);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_FALSE(result.cutShort);
    EXPECT_EQ(result.exitWord, 5);
}

// --- On a terminal, as when started from a shell. -------------------------

TEST(SpawnKitTerminalTest, TheChildHasTheTerminalInItsOwnForegroundGroup) {
    const testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    // The second stat field is the name in parentheses, here without spaces, so plain word
    // splitting keeps the numbering. Both fields equal the shell's pid only if it leads its own
    // group and that group holds the terminal.
    const int result = session.Run([] {
        // Fields 5 and 8 of /proc/PID/stat: the process group and the
        // terminal's foreground group.
        const auto child = SpawnAndWait(std::vector<std::string>{
            "/bin/sh", "-c", "read -r line < /proc/$$/stat; set -- $line; [ \"$5\" = $$ ] && [ \"$8\" = $$ ]"});
        if (child.result != 0 || child.exitWord != 0) return 1;
        // Once the child has ended, the caller's group must hold the terminal again; 1 and 2 tell
        // which check failed.
        return ::tcgetpgrp(0) == ::getpgrp() ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
}

TEST(SpawnKitTerminalTest, TheTerminalsModeComesBackWhateverTheChildLeft) {
    const testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    const int result = session.Run([] {
        termios before{};
        ::tcgetattr(0, &before);
        // stty raw -echo exits normally and leaves the shared terminal changed, so the input,
        // output and local flags must be put back to the earlier snapshot.
        const auto child = SpawnAndWait(std::vector<std::string>{"/bin/stty", "raw", "-echo"});
        termios after{};
        ::tcgetattr(0, &after);
        if (child.result != 0) return 1;
        return before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag
                   ? 0
                   : 2;
    });
    EXPECT_EQ(result, 0);
}

TEST(SpawnKitTerminalTest, AStoppedChildIsContinuedWithTheTerminal) {
    const testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    const int result = session.Run([] {
        // SIGTSTP stops the shell. The spawn must continue it with the terminal, so the shell
        // reaches exit 6 and the caller's group holds the terminal afterwards.
        const auto child = SpawnAndWait(std::vector<std::string>{"/bin/sh", "-c", "kill -TSTP $$; exit 6"});
        return child.exitWord == 6 && ::tcgetpgrp(0) == ::getpgrp() ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
}

TEST(SpawnKitTerminalTest, AHangUpEndsTheChildAndTheWait) {
    const TemporaryDirectory dir;
    testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    const std::string started = dir.File("started");
    const int result = session.Run(
        [&] {
            // The session's leader is sent SIGHUP by the hang-up; caught, it
            // still has the default in the child.
            struct sigaction caught {};
            // A caught handler rather than SIG_IGN, since an ignored signal stays ignored across
            // exec while a caught one reverts to the default in the child.
            caught.sa_handler = [](int) {};
            ::sigaction(SIGHUP, &caught, nullptr);
            const auto child =
                SpawnAndWait(std::vector<std::string>{"/bin/sh", "-c", "touch \"$0\"; exec sleep 1000", started});
            return child.cutShort && child.exitWord == (0x0100 | SIGHUP) ? 0 : 1;
        },
        [&](pid_t child) {
            siginfo_t ended{};
            // Polls every millisecond until the child has created started or the body process has
            // ended. WNOWAIT leaves the ended process for Run's waitpid to collect.
            while (!std::filesystem::exists(started) &&
                   ::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   ended.si_pid == 0)
                ::usleep(1000);
            // Closing the master hangs up the session, which must end the sleeping child with
            // SIGHUP and cut the wait short.
            session.HangUp();
        });
    EXPECT_EQ(result, 0);
}

TEST(SpawnKitTerminalTest, AProgramThatCannotStartLeavesTheTerminalAsItWas) {
    const testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    const int result = session.Run([] {
        termios before{};
        ::tcgetattr(0, &before);
        // The directory does not exist, so the start fails with path-not-found, and the foreground
        // group and local flags must be as before.
        const auto child = SpawnAndWait(std::vector<std::string>{"/no/such/program"});
        termios after{};
        ::tcgetattr(0, &after);
        return child.result == kDosPathNotFound && ::tcgetpgrp(0) == ::getpgrp() && before.c_lflag == after.c_lflag ? 0
                                                                                                                    : 1;
    });
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace kestrel
