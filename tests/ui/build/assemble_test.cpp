/*
 * Tests assembling the editor's file and a file named outright: an untitled file prompts and must
 * be saved first, and Cancel or a failed save stops everything. A named file is saved first only
 * when the editor options ask for it. The assembler is started as /bin/sh on a NASM.BAT written in
 * the program directory, which passes the source after -s in single quotes, and its messages end
 * up in NASM.LOG. FakeEditorFile supplies the name and save callbacks through SourceFileAccess,
 * and RecordingRunner records each spawned command.
 */
#include <gtest/gtest.h>

#include "build/assembler_run.hpp"
#include "tv/keys.hpp"
#include "ui/build/build_test_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// An editor's file as the assembly sees it: a name and a save that the test
// answers.
struct FakeEditorFile {
    // Both lambdas capture this, so the fake must outlive the assembly; each test keeps it alive
    // until ui.Run returns. The save counts every attempt, fails when saveNames is empty, and
    // otherwise takes that name and succeeds.
    SourceFileAccess Access() {
        return {[this] { return name; },
                [this] {
                    ++saves;
                    if (saveNames.empty()) return false;
                    name = saveNames;
                    return true;
                }};
    }
    std::string name;
    std::string saveNames;  // the name a successful save leaves; empty: the save fails
    int saves = 0;
};

TEST(AssembleTest, AnUntitledFileAsksAndCancelStopsEverything) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    // Esc on the prompt is Cancel.
    ui.Then([&] { AssembleSourceFile(kSaveBeforeAssembling, file.Access()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("You must save your file before"));
        EXPECT_TRUE(ui.ScreenContains("Information"));
        EXPECT_TRUE(ui.ScreenContains("Cancel"));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        // No save, no spawn and no NASM.BAT: a cancel stops the run before any file is written.
        EXPECT_EQ(file.saves, 0);
        EXPECT_TRUE(runner.spawned.empty());
        EXPECT_FALSE(fs::exists(ui.ProgramDir() / "NASM.BAT"));
    });
    ui.Run();
}

TEST(AssembleTest, AnUntitledFileIsSavedAfterOkAndAFailedSaveStops) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    ui.Then([&] { AssembleSourceFile(kSaveBeforeRunning, file.Access()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("You must save your file before"));
        // Enter is OK, which asks the fake to save; with no saveNames the save fails.
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(file.saves, 1);
        EXPECT_TRUE(runner.spawned.empty());
    });
    ui.Run();
}

TEST(AssembleTest, AnUntitledFileSavedUnderANameIsAssembledUnderIt) {
    UiHarness ui;
    RecordingRunner runner;
    // Only the recorded command and the batch text are checked here.
    runner.runInterpreter = false;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    file.saveNames = (ui.ProgramDir() / "named.asm").string();
    ui.Then([&] { AssembleSourceFile(kSaveBeforeAssembling, file.Access()); });
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        EXPECT_EQ(file.saves, 1);
        ASSERT_EQ(runner.spawned.size(), 1u);
        // The batch is run by the shell with its full path as the only argument.
        EXPECT_EQ(runner.spawned[0], (std::vector<std::string>{"/bin/sh", (ui.ProgramDir() / "NASM.BAT").string()}));
        std::ifstream batch(ui.ProgramDir() / "NASM.BAT");
        const std::string text{std::istreambuf_iterator<char>(batch), {}};
        // The saved name, not the empty untitled one, is the one passed after -s.
        EXPECT_NE(text.find("-s '" + file.saveNames + "'"), std::string::npos) << text;
    });
    ui.Run();
}

// An EDITOR_OPTIONS value and how many saves it should cause before assembling.
struct AutosaveCase {
    int editorOptions;
    int saves;
};

class AutosaveTest : public ::testing::TestWithParam<AutosaveCase> {};

TEST_P(AutosaveTest, ANamedFileIsSavedOnlyWithTheOption) {
    UiHarness ui(80, 25, "[ENVIRONMENT]\r\nEDITOR_OPTIONS=" + std::to_string(GetParam().editorOptions) + "\r\n");
    RecordingRunner runner;
    runner.runInterpreter = false;
    const ScopedChildRunner scope(runner);
    FakeEditorFile file;
    file.name = file.saveNames = (ui.ProgramDir() / "a.asm").string();
    ui.Then([&] { AssembleSourceFile(kSaveBeforeAssembling, file.Access()); });
    ui.Then([&] {
        EXPECT_EQ(file.saves, GetParam().saves);
        // The named file is assembled in every case; the option only decides whether it is saved
        // first.
        EXPECT_EQ(runner.spawned.size(), 1u);
    });
    ui.Run();
}

// Values 0 and 1 give no save, while 2 and 3 give one.
INSTANTIATE_TEST_SUITE_P(Options, AutosaveTest, ::testing::Values(
    AutosaveCase{0, 0}, AutosaveCase{1, 0}, AutosaveCase{2, 1}, AutosaveCase{3, 1},
    AutosaveCase{9, 1}));  // out of range: all options on

TEST(AssembleTest, TheAssemblerRunsWithTheScreenAwayAndTheLogHoldsItsMessages) {
    UiHarness ui;
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    const std::string source = (ui.ProgramDir() / "bad.asm").string();
    WriteText(source, "org 100h\nmov ax, nowhere\n");
    ui.Then([&] { AssembleFile(source); });
    ui.Then([&] {
        // The assembly suspends and resumes the screen once each and waits for no key.
        EXPECT_EQ(ui.Screen().suspendCount(), 1);
        EXPECT_EQ(ui.Screen().resumeCount(), 1);
        EXPECT_EQ(runner.keyWaits, 0);
        std::ifstream log(ui.ProgramDir() / "NASM.LOG");
        const std::string text{std::istreambuf_iterator<char>(log), {}};
        EXPECT_NE(text.find(source + ":2: error:"), std::string::npos) << text;
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
