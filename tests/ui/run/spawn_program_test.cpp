/*
 * Checks how programs and the shell are started from the interface, using a RecordingRunner
 * installed through ScopedChildRunner for each test's scope. The runner logs every clear, spawn
 * and key wait in order and returns a chosen SpawnResult. This lets the tests compare argument
 * lists, exit words, key waits and the screen's suspend, resume and redraw counts. Failure cases
 * set result and kit error codes, then read the error box drawn once the screen is back.
 */
#include <gtest/gtest.h>

#include "run/dos_shell.hpp"
#include "run/spawn_program.hpp"
#include "tv/keys.hpp"
#include "ui/run/child_runner_fixture.hpp"
#include "ui/support/ui_harness.hpp"
#include "unit/sys/file_test_support.hpp"

#include <cstdio>
#include <unistd.h>

namespace kestrel::test {
namespace {

using Argv = std::vector<std::string>;

TEST(SpawnProgramTest, LeavesTheScreenRunsWaitsAndComesBack) {
    UiHarness ui;
    RecordingRunner runner;
    // The exit word chosen here must come back unchanged as SpawnProgram's result.
    runner.answer.exitWord = 0x0003;
    const ScopedChildRunner scope(runner);
    ui.Then([&] {
        const int redraws = ui.Screen().InvalidateCount();
        // Arguments stay separate entries, so "a b" reaches the child as one argument, after the
        // program path.
        EXPECT_EQ(SpawnProgram("/usr/bin/prog", {"a b", "c"}, true, kPressAnyKeyMessage), 0x0003);
        // Whatever the child wrote is painted over.
        EXPECT_GT(ui.Screen().InvalidateCount(), redraws);
        EXPECT_EQ(runner.spawned, (std::vector<Argv>{{"/usr/bin/prog", "a b", "c"}}));
        EXPECT_EQ(runner.keyWaits, 1);
        // One suspend and one resume: the screen is given up for the child and taken back
        // afterwards.
        EXPECT_EQ(ui.Screen().SuspendCount(), 1);
        EXPECT_EQ(ui.Screen().ResumeCount(), 1);
    });
    ui.Run();
}

TEST(SpawnProgramTest, NoKeyWaitWhenNotAsked) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { SpawnProgram("/bin/true", {}, false, ""); });
    ui.Then([&] { EXPECT_EQ(runner.keyWaits, 0); });
    ui.Run();
}

TEST(SpawnProgramTest, NoKeyWaitWhenTheRunWasCutShort) {
    // The program is ending (asked from outside, or its terminal is gone):
    // nobody is there to press the key.
    UiHarness ui;
    RecordingRunner runner;
    // Without the interpreter, the spawn returns the answer as set, so cutShort reaches
    // SpawnProgram.
    runner.runInterpreter = false;
    runner.answer.cutShort = true;
    const ScopedChildRunner scope(runner);
    ui.Then([&] {
        SpawnProgram("/usr/bin/prog", {}, true, kPressAnyKeyMessage);
        // The log ends at spawn: after a cut-short run the requested key wait is skipped.
        EXPECT_EQ(runner.steps, (std::vector<std::string>{"clear", "spawn"}));
    });
    ui.Run();
}

// A spawn result code, a kit error code, and the text the error box must show for them.
struct FailureCase {
    std::int16_t result;
    std::int16_t kitError;
    const char* shown;
};

class SpawnFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SpawnFailureTest, IsReportedOnceTheScreenIsBack) {
    UiHarness ui;
    RecordingRunner runner;
    runner.answer.result = GetParam().result;
    runner.answer.kitError = GetParam().kitError;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { SpawnProgram("/x/prog", {}, false, ""); });
    ui.Then([&] {
        // By the time the report is on screen, the screen is no longer suspended.
        EXPECT_FALSE(ui.Screen().Suspended());
        EXPECT_TRUE(ui.ScreenContains(GetParam().shown));
        EXPECT_TRUE(ui.ScreenContains("Error"));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains(GetParam().shown)); });
    ui.Run();
}

// Codes 2 and 11 have their own messages; with result -1 the message instead names kit error 7 by
// number.
INSTANTIATE_TEST_SUITE_P(Failures, SpawnFailureTest,
                         ::testing::Values(FailureCase{2, 0, "File not found."}, FailureCase{11, 0, "Invalid format."},
                                           FailureCase{-1, 7, "Unknown SPAWNO error code 7"}));

// Every way a child program starts: the screen is cleared first, so that it
// does not start inside the picture the previous child left.
struct ChildStartCase {
    const char* name;
    void (*start)(UiHarness& ui);
    std::vector<std::string> steps;

    friend void PrintTo(const ChildStartCase& c, std::ostream* out) { *out << c.name; }
};

class ChildStartTest : public ::testing::TestWithParam<ChildStartCase> {};

TEST_P(ChildStartTest, ClearsTheScreenBeforeTheChildStarts) {
    UiHarness ui;
    RecordingRunner runner;
    // The interpreter is not run, so each start, the shell's included, logs only the steps the
    // code under test takes.
    runner.runInterpreter = false;
    const ScopedChildRunner scope(runner);
    // SHELL is set for the DosShell case, which starts the program it names.
    const testing::ScopedEnvironment shell{"SHELL", "/bin/my shell"};
    ui.Then([&] {
        GetParam().start(ui);
        EXPECT_EQ(runner.steps, GetParam().steps);
    });
    ui.Run();
}

// The shell, like a program started without a key wait, ends its log at the spawn.
INSTANTIATE_TEST_SUITE_P(
    Starts, ChildStartTest,
    ::testing::Values(ChildStartCase{"ProgramWithKeyWait",
                                     [](UiHarness&) { SpawnProgram("/usr/bin/prog", {}, true, kPressAnyKeyMessage); },
                                     {"clear", "spawn", "key"}},
                      ChildStartCase{"ProgramWithoutKeyWait",
                                     [](UiHarness&) { SpawnProgram("/usr/bin/prog", {}, false, ""); },
                                     {"clear", "spawn"}},
                      ChildStartCase{"DosShell", [](UiHarness& ui) { RunDosShell(ui.App()); }, {"clear", "spawn"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DosShellTest, RunsTheUsersShellAfterTheBannerAndComesBack) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    const testing::ScopedEnvironment shell{"SHELL", "/bin/my shell"};
    const testing::TemporaryDirectory dir;
    ui.Then([&] {
        // The banner goes to standard output, on the terminal the shell gets.
        std::fflush(stdout);
        // Standard output is flushed, and descriptor 1 is pointed at a file so the banner written
        // before the spawn can be read back; the saved descriptor is restored before the check.
        const int saved = ::dup(1);
        std::FILE* capture = std::fopen(dir.File("out").c_str(), "w");
        ::dup2(::fileno(capture), 1);
        RunDosShell(ui.App());
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        std::fclose(capture);
        // The banner lines end in CRLF.
        EXPECT_EQ(testing::ReadFile(dir.File("out")),
                  "-------\r\nK E S T     DOS Shell. Type exit to return.\r\n R E L\r\n-------\r\n");
        // The whole SHELL value, blank included, is the program path, with no arguments.
        EXPECT_EQ(runner.spawned, (std::vector<Argv>{{"/bin/my shell"}}));
        EXPECT_EQ(ui.Screen().SuspendCount(), 1);
        EXPECT_EQ(ui.Screen().ResumeCount(), 1);
    });
    ui.Run();
}

TEST(DosShellTest, AShellThatCannotStartIsReported) {
    // Not /bin/sh: the recording runner really runs the command interpreter.
    const testing::ScopedEnvironment shell{"SHELL", "/no/such/shell"};
    UiHarness ui;
    RecordingRunner runner;
    // Result 2 answers the shell's spawn and is reported as File not found.
    runner.answer.result = 2;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { RunDosShell(ui.App()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("File not found."));
        ui.Press(tv::kbEnter);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
