/*
 * Tests SpawnQuietly, which runs an argument vector and returns a SpawnResult with a result code,
 * a 16-bit exit word and flags for a stop by key and for a run that was cut short. The exit word
 * is expected to hold the exit code in its low byte, or 0x0100 ORed with the signal number when a
 * signal ended the child. A QuietWatch can carry a descriptor for an end request, checked before
 * the child starts, and a keyboard descriptor whose readKeys callback returns a verdict.
 * ChildKeyboard drives that verdict through a named pipe the child itself writes to, so a stop
 * happens at a known point.
 */
#include "sys/quiet_spawn.hpp"

#include "unit/sys/file_test_support.hpp"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using testing::ReadFile;
using testing::TemporaryDirectory;

using Argv = std::vector<std::string>;

SpawnResult RunScript(const std::string& script, const std::string& argument = {}) {
    // The extra argument becomes $0 of the script, which the scripts use as a file path.
    return SpawnQuietly(Argv{"/bin/sh", "-c", script, argument});
}

struct EndCase {
    const char* name;
    const char* script;
    std::uint16_t exitWord;

    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class QuietEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(QuietEndTest, AnswersTheExitWordOfTheChild) {
    const auto result = RunScript(GetParam().script);
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.exitWord, GetParam().exitWord);
    EXPECT_FALSE(result.stopped);
    EXPECT_FALSE(result.cutShort);
}

// Field 5 of /proc/PID/stat is the process group; if it differs from the shell's own PID, the
// failed test makes the script end with 1 instead of 6.
INSTANTIATE_TEST_SUITE_P(Ends, QuietEndTest,
                         ::testing::Values(EndCase{"ExitCode", "exit 3", 0x0003},
                                           EndCase{"KilledBySignal", "kill -TERM $$", 0x0100 | SIGTERM},
                                           // Nobody else would continue it: it has no terminal.
                                           EndCase{"StoppedAndContinued", "kill -STOP $$; exit 4", 0x0004},
                                           // It leads a process group of its own.
                                           EndCase{"OwnProcessGroup",
                                                   "[ \"$(cut -d' ' -f5 /proc/$$/stat)\" = $$ ] && exit 6", 0x0006}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuietSpawnTest, TheChildReadsAndWritesOnlyTheNullDevice) {
    const TemporaryDirectory dir;
    const auto result =
        RunScript("fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); echo \"$fds\" >\"$0\"", dir.File("fds"));
    EXPECT_EQ(result.exitWord, 0);
    EXPECT_EQ(ReadFile(dir.File("fds")), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST(QuietSpawnTest, AMissingProgramIsFileNotFound) {
    // Both a program that does not exist and an empty argument vector give kDosFileNotFound.
    EXPECT_EQ(SpawnQuietly(Argv{"/bin/no-such-program"}).result, kDosFileNotFound);
    EXPECT_EQ(SpawnQuietly(Argv{}).result, kDosFileNotFound);
}

TEST(QuietSpawnTest, NothingStartsOnceTheEndRequestIsMade) {
    const TemporaryDirectory dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The byte already waiting makes the end request readable before the spawn, so the child never
    // runs: the run is cut short and "ran" is never created.
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    QuietWatch watch;
    watch.endRequestFd = fds[0];
    const auto result = SpawnQuietly(Argv{"/bin/sh", "-c", "touch \"$0\"", dir.File("ran")}, watch);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_TRUE(result.cutShort);
    EXPECT_FALSE(std::filesystem::exists(dir.File("ran")));
}

// A keyboard the child itself types on, through a named pipe, once it is
// ready: so the stop comes at a known point of its run, never by the clock.
class ChildKeyboard {
public:
    // Makes the named pipe the child writes its keys to.
    explicit ChildKeyboard(const TemporaryDirectory& dir) : path_(dir.File("keyboard")) {
        ::mkfifo(path_.c_str(), 0600);
        // Read and write: with a writer always there, the pipe never hangs up.
        fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    // Closing the only descriptor is left to the end, because Watch's callback reads from it.
    ~ChildKeyboard() { ::close(fd_); }
    ChildKeyboard(const ChildKeyboard&) = delete;
    ChildKeyboard& operator=(const ChildKeyboard&) = delete;

    const std::string& Path() const { return path_; }
    // A watch whose every typed key answers the given verdict.
    QuietWatch Watch(TypedKeys verdict) {
        QuietWatch watch;
        watch.keyboardFd = fd_;
        // Reads every waiting byte, counting each one in reads; the descriptor is non-blocking, so
        // the loop ends once the pipe is empty. The same verdict is given however many keys were
        // read. The callback captures this, so the keyboard must outlive the watch.
        watch.readKeys = [this, verdict] {
            char key = 0;
            while (::read(fd_, &key, 1) == 1) ++reads;
            return verdict;
        };
        return watch;
    }
    int reads = 0;

private:
    std::string path_;
    int fd_ = -1;
};

struct StopCase {
    const char* name;
    const char* traps; // what the child ignores
    std::uint16_t exitWord;

    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class QuietStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(QuietStopTest, TheStopKeyEndsTheChildsProcessGroup) {
    const TemporaryDirectory dir;
    ChildKeyboard keyboard(dir);
    // The child writes its key once its traps are in place and then execs a long sleep, so it can
    // only end through the stop.
    const std::string script = std::string{GetParam().traps} + " echo c >\"$0\"; exec sleep 1000";
    const auto result = SpawnQuietly(Argv{"/bin/sh", "-c", script, keyboard.Path()}, keyboard.Watch(TypedKeys::Stop));
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.cutShort);
    EXPECT_EQ(result.exitWord, GetParam().exitWord);
    // At least one key was read, so the stop came from the keyboard and not from a timer.
    EXPECT_GT(keyboard.reads, 0);
}

// A child that dies of SIGTERM reports that signal. A child that ignores SIGTERM is expected to
// end by SIGKILL instead, so the stop does not wait on it.
INSTANTIATE_TEST_SUITE_P(Children, QuietStopTest,
                         ::testing::Values(StopCase{"EndedByTheTerminationSignal", "", 0x0100 | SIGTERM},
                                           StopCase{"IgnoringIt", "trap '' TERM;", 0x0100 | SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuietSpawnTest, KeysThatAreKeptLeaveTheChildRunning) {
    const TemporaryDirectory dir;
    ChildKeyboard keyboard(dir);
    const auto result =
        SpawnQuietly(Argv{"/bin/sh", "-c", "echo a >\"$0\"; exit 7", keyboard.Path()}, keyboard.Watch(TypedKeys::Kept));
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.exitWord, 0x0007);
}

TEST(QuietSpawnTest, AKeyboardThatAsksToEndCutsTheRunShort) {
    const TemporaryDirectory dir;
    ChildKeyboard keyboard(dir);
    const auto result = SpawnQuietly(Argv{"/bin/sh", "-c", "echo a >\"$0\"; exec sleep 1000", keyboard.Path()},
                                     keyboard.Watch(TypedKeys::Ending));
    EXPECT_TRUE(result.cutShort);
    EXPECT_FALSE(result.stopped);
    // The Ending verdict sets cutShort, not stopped, and the child is expected to end by SIGHUP.
    EXPECT_EQ(result.exitWord, 0x0100 | SIGHUP);
}

} // namespace
} // namespace kestrel
