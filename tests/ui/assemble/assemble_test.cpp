/*
 * Drives the assembly command through UiHarness, with a RecordingRunner installed by
 * ScopedChildRunner in place of real child processes. Each test queues steps with ui.Then and
 * starts them with ui.Run, so a later step can press the key that answers a box an earlier step
 * opened, or check what the earlier steps left behind. The tests cover saving an untitled or named
 * file first, the notice shown while the assembler runs quietly, how unfinished or stopped runs
 * read in the log and error window, and a batch file that cannot be written.
 */
#include <gtest/gtest.h>

#include "assemble/assembler_run.hpp"
#include "assemble/views/assembling_notice.hpp"
#include "tv/keys.hpp"
#include "ui/run/child_runner_fixture.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// An editor's file as the assembly sees it: a name and a save that the test
// answers.
struct FakeEditorFile {
    // Hands out two lambdas that capture this, so the FakeEditorFile must outlive every use of the
    // returned access: the first reports the current name, the second stands for the editor's
    // save.
    SourceFileAccess Access() {
        return {[this] { return name; },
                [this] {
                    // Every attempt is counted, a failing one too, so a test can tell "asked and
                    // failed" (1) from "never asked" (0).
                    ++saves;
                    // An empty saveNames makes the save fail and leaves name unchanged.
                    if (saveNames.empty()) return false;
                    name = saveNames;
                    return true;
                }};
    }
    std::string name;
    std::string saveNames; // the name a successful save leaves; empty: the save fails
    int saves = 0;
};

// Esc on the must-save box must end everything: no save is tried, nothing is spawned and no
// NASM.BAT is written.
TEST(AssembleTest, AnUntitledFileAsksAndCancelStopsEverything) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    ui.Then([&] { AssembleSourceFile(kSaveBeforeAssembling, file.Access()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("You must save your file before"));
        EXPECT_TRUE(ui.ScreenContains("Information"));
        EXPECT_TRUE(ui.ScreenContains("Cancel"));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_EQ(file.saves, 0);
        EXPECT_TRUE(runner.spawned.empty());
        EXPECT_FALSE(fs::exists(ui.ProgramDir() / "NASM.BAT"));
    });
    ui.Run();
}

// Enter tries the save once, but saveNames is empty, so it fails and the assembler is never
// spawned.
TEST(AssembleTest, AnUntitledFileIsSavedAfterOkAndAFailedSaveStops) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    ui.Then([&] { AssembleSourceFile(kSaveBeforeRunning, file.Access()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("You must save your file before"));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(file.saves, 1);
        EXPECT_TRUE(runner.spawned.empty());
    });
    ui.Run();
}

// The file starts untitled, and a save that succeeds gives it a name; the batch file must use that
// new name.
TEST(AssembleTest, AnUntitledFileSavedUnderANameIsAssembledUnderIt) {
    UiHarness ui;
    RecordingRunner runner;
    runner.runInterpreter = false;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    file.saveNames = (ui.ProgramDir() / "named.asm").string();
    ui.Then([&] { AssembleSourceFile(kSaveBeforeAssembling, file.Access()); });
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        EXPECT_EQ(file.saves, 1);
        ASSERT_EQ(runner.spawned.size(), 1u);
        // The batch file is run by the shell given its full path, with no further arguments.
        EXPECT_EQ(runner.spawned[0], (std::vector<std::string>{"/bin/sh", (ui.ProgramDir() / "NASM.BAT").string()}));
        std::ifstream batch(ui.ProgramDir() / "NASM.BAT");
        const std::string text{std::istreambuf_iterator<char>(batch), {}};
        // The saved path has to appear quoted after -s in the batch text; the text is streamed
        // into the failure message to show what was written instead.
        EXPECT_NE(text.find("-s '" + file.saveNames + "'"), std::string::npos) << text;
    });
    ui.Run();
}

struct AutosaveCase {
    int editorOptions;
    int saves;
};

class AutosaveTest : public ::testing::TestWithParam<AutosaveCase> {};

TEST_P(AutosaveTest, ANamedFileIsSavedOnlyWithTheOption) {
    // The settings text sets EDITOR_OPTIONS to the case's value, so each case runs with a
    // different options word.
    UiHarness ui(80, 25, "[ENVIRONMENT]\r\nEDITOR_OPTIONS=" + std::to_string(GetParam().editorOptions) + "\r\n");
    RecordingRunner runner;
    runner.runInterpreter = false;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    // The file already has a name, and a save keeps it, so only the option decides whether a save
    // happens; the assembly runs in every case.
    file.name = file.saveNames = (ui.ProgramDir() / "a.asm").string();
    ui.Then([&] { AssembleSourceFile(kSaveBeforeAssembling, file.Access()); });
    ui.Then([&] {
        EXPECT_EQ(file.saves, GetParam().saves);
        EXPECT_EQ(runner.spawned.size(), 1u);
    });
    ui.Run();
}

// Values 0 and 1 assemble without saving, while 2 and 3 save first.
INSTANTIATE_TEST_SUITE_P(Options, AutosaveTest,
                         ::testing::Values(AutosaveCase{0, 0}, AutosaveCase{1, 0}, AutosaveCase{2, 1},
                                           AutosaveCase{3, 1}, AutosaveCase{9, 1})); // out of range: all options on

TEST(AssembleTest, TheAssemblerRunsUnderANoticeWithTheScreenKeptAndTheLogHoldsItsMessages) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    const std::string source = (ui.ProgramDir() / "bad.asm").string();
    WriteText(source, "org 100h\nmov ax, nowhere\n");
    int redrawsBefore = 0;
    bool noticeShown = false;
    // The callback runs while the quiet spawn is under way, so it sees the screen as the user sees
    // it during assembly, with the notice and its stop hint.
    runner.whileQuiet = [&] {
        noticeShown = ui.ScreenContains("Assembling bad.asm") && ui.ScreenContains(kStopAssemblyHint);
        // Only what changed goes out: nothing asked for the whole screen.
        EXPECT_EQ(ui.Screen().InvalidateCount(), redrawsBefore);
    };
    ui.Then([&] {
        // Taken just before the assembly, so any full-screen invalidation during or after the run
        // would show up as a difference.
        redrawsBefore = ui.Screen().InvalidateCount();
        AssembleFile(source);
    });
    ui.Then([&] {
        EXPECT_TRUE(noticeShown);
        EXPECT_FALSE(ui.ScreenContains("Assembling"));
        EXPECT_EQ(runner.steps, (std::vector<std::string>{"quiet"}));
        // No suspend and no key wait: the program never leaves its own screen for the assembler
        // and never waits on the user afterwards.
        EXPECT_EQ(ui.Screen().SuspendCount(), 0);
        EXPECT_EQ(ui.Screen().InvalidateCount(), redrawsBefore);
        EXPECT_EQ(runner.keyWaits, 0);
        std::ifstream log(ui.ProgramDir() / "NASM.LOG");
        const std::string text{std::istreambuf_iterator<char>(log), {}};
        EXPECT_NE(text.find(source + ":2: error:"), std::string::npos) << text;
        EXPECT_TRUE(ui.ScreenContains("Error information"));
    });
    ui.Run();
}

// An interpreter that did not assemble: it could not start, or it ran and
// left an empty log or none.
struct UnfinishedCase {
    const char* name;
    std::int16_t startFailure;
    std::uint16_t exitWord;
    bool leavesEmptyLog;
    bool stopped; // by the user's stop key
    const char* shown;
};

std::ostream& operator<<(std::ostream& os, const UnfinishedCase& c) { return os << c.name; }

class UnfinishedAssemblyTest : public ::testing::TestWithParam<UnfinishedCase> {};

TEST_P(UnfinishedAssemblyTest, NeverReadsAsACleanAssembly) {
    const UnfinishedCase& c = GetParam();
    UiHarness ui;
    struct Runner : RecordingRunner {
        // Spawns as usual, then, when asked, leaves an empty NASM.LOG, which stands for an
        // interpreter that created the log but wrote nothing to it.
        SpawnResult SpawnQuietly(std::span<const std::string> argv) override {
            const SpawnResult result = RecordingRunner::SpawnQuietly(argv);
            if (emptyLog) WriteText(log, "");
            return result;
        }
        fs::path log;
        bool emptyLog = false;
    } runner;
    runner.runInterpreter = false;
    // The runner's answer stands in for the spawn result: a start failure code, the exit word and
    // whether the user's stop key ended the run.
    runner.answer.result = c.startFailure;
    runner.answer.exitWord = c.exitWord;
    runner.answer.stopped = c.stopped;
    runner.log = ui.ProgramDir() / "NASM.LOG";
    runner.emptyLog = c.leavesEmptyLog;
    const ScopedChildRunner scope(runner);
    // The log of an earlier, clean assembly.
    WriteText(ui.ProgramDir() / "NASM.LOG", "");
    const std::string source = (ui.ProgramDir() / "prog.asm").string();
    WriteText(source, "org 100h\nret\n");
    ui.Then([&] { AssembleFile(source); });
    ui.Then([&] {
        // Only a failed start shows a box first; the other cases go straight to the error window.
        if (c.startFailure != 0) ui.Press(tv::kbEnter); // the start failure's message box
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Error information"));
        EXPECT_TRUE(ui.ScreenContains(c.shown));
        // Whatever the ending, the window must name what went wrong and must never report a clean
        // assembly.
        EXPECT_FALSE(ui.ScreenContains("No errors occurred."));
    });
    ui.Run();
}

// Each case pairs a spawn result with the one message the error window must show for it; both
// stopped cases show the same message whether the log is empty or not.
INSTANTIATE_TEST_SUITE_P(
    Endings, UnfinishedAssemblyTest,
    ::testing::Values(
        UnfinishedCase{"InterpreterCannotStart", 2, 0, false, false, "The assembler did not run."},
        UnfinishedCase{"NoLogWritten", 0, 0, false, false, "The assembler did not run."},
        UnfinishedCase{"StoppedBySignal", 0, 0x0102, true, false, "The assembly was stopped by signal 2."},
        UnfinishedCase{"FailedSilently", 0, 0x0001, true, false, "The assembly ended with exit code 1 and no message."},
        UnfinishedCase{"StoppedByTheUser", 0, 0x010F, false, true, "The assembly was stopped."},
        UnfinishedCase{"StoppedWithAnEmptyLog", 0, 0x010F, true, true, "The assembly was stopped."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssembleTest, AStoppedAssemblyKeepsWhatTheAssemblerWroteAndSaysItWasStopped) {
    UiHarness ui;
    struct Runner : RecordingRunner {
        SpawnResult SpawnQuietly(std::span<const std::string> argv) override {
            // The base call records the spawn; its result is replaced by one that says the user
            // stopped the run.
            RecordingRunner::SpawnQuietly(argv);
            WriteText(log, "prog.asm:1: warning: label alone on a line without a colon might be in error");
            SpawnResult stopped;
            stopped.stopped = true;
            stopped.exitWord = 0x010F;
            return stopped;
        }
        fs::path log;
    } runner;
    runner.log = ui.ProgramDir() / "NASM.LOG";
    const ScopedChildRunner scope(runner);
    const std::string source = (ui.ProgramDir() / "prog.asm").string();
    WriteText(source, "org 100h\nret\n");
    ui.Then([&] { AssembleFile(source); });
    ui.Then([&] {
        std::ifstream log(runner.log);
        const std::string text{std::istreambuf_iterator<char>(log), {}};
        // The warning was written without a line end, and the expected log adds one to it, then
        // the stop text on a line of its own, keeping the assembler's output in front.
        EXPECT_EQ(text, "prog.asm:1: warning: label alone on a line without a colon might be in error\n" +
                            std::string{kAssemblyStoppedText} + "\n");
    });
    ui.Run();
}

TEST(AssembleTest, ABatchFileThatCannotBeWrittenIsNotRunAndSaysSo) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    // A directory where the batch file should be: it cannot be written.
    fs::create_directory(ui.ProgramDir() / "NASM.BAT");
    const std::string source = (ui.ProgramDir() / "prog.asm").string();
    WriteText(source, "org 100h\nret\n");
    ui.Then([&] { AssembleFile(source); });
    ui.Then([&] {
        // A batch file that could not be written is never run, and the user is told why.
        EXPECT_TRUE(runner.spawned.empty());
        EXPECT_TRUE(ui.ScreenContains("Unable to write the batch file"));
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
