// A source file changed on disk behind the editor's back: Save, Save all,
// the autosave before assembling and the close and exit prompts all ask
// before overwriting it, and No leaves that file and the window as they are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run/child_runner.hpp"
#include "tv/app/program.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/run/child_runner_fixture.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// The question names the file; the box may wrap its text anywhere after it.
void ExpectOverwriteQuestion(UiHarness& ui, const fs::path& file) {
    EXPECT_TRUE(ui.ScreenContains(file.string())) << ui.Screen().ScreenText();
    EXPECT_TRUE(ui.ScreenContains("changed on disk.")) << ui.Screen().ScreenText();
    EXPECT_TRUE(ui.ScreenContains("Overwrite it?")) << ui.Screen().ScreenText();
    // Yes and No are the buttons that the tests answer with y and n.
    EXPECT_TRUE(ui.ScreenContains("Yes")) << ui.Screen().ScreenText();
    EXPECT_TRUE(ui.ScreenContains("No")) << ui.Screen().ScreenText();
}

TEST(ChangedOnDiskTest, SaveAsksAndNoLeavesTheFileAndTheWindowModified) {
    UiHarness ui;
    const fs::path file = ui.ProgramDir() / "prog.asm";
    // Typing "mine " at the start of the loaded text makes the buffer "mine old", which is the
    // text a Yes writes.
    WriteFile(file, "old");
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        w = OpenSourceWindow(ui.App(), file.string());
        ui.Type("mine ");
    });
    ui.Then([&] {
        // The file changes on disk after it was loaded, so F2 must ask before saving over it.
        WriteFile(file, "their text");
        ui.Press(tv::kbF2);
    });
    ui.Then([&] {
        ExpectOverwriteQuestion(ui, file);
        ui.Press('n');
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(file), "their text");
        // No keeps the disk copy and leaves the edits unsaved, so the second F2 asks again.
        EXPECT_TRUE(w->Editor->Modified);
        ui.Press(tv::kbF2);
    });
    ui.Then([&] {
        ExpectOverwriteQuestion(ui, file);
        ui.Press('y');
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(file), "mine old");
        EXPECT_FALSE(w->Editor->Modified);
    });
    ui.Run();
}

TEST(ChangedOnDiskTest, SaveAllAsksOnlyForTheChangedFile) {
    UiHarness ui;
    const fs::path a = ui.ProgramDir() / "a.asm";
    const fs::path b = ui.ProgramDir() / "b.asm";
    WriteFile(a, "a");
    WriteFile(b, "b");
    ui.Then([&] {
        // Each editor gets x inserted at its start, so b saves as "xb"; only a is then changed on
        // disk.
        for (const fs::path& name : {a, b}) OpenSourceWindow(ui.App(), name.string())->Editor->InsertText("x", false);
        WriteFile(a, "changed");
        // Save all is broadcast to the desktop and so reaches both windows. Only a raises the
        // question; b is saved without one.
        tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, tv::cmSaveAll, nullptr);
    });
    ui.Then([&] {
        ExpectOverwriteQuestion(ui, a);
        ui.Press('n');
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(a), "changed");
        EXPECT_EQ(ReadFile(b), "xb");
        // No second overwrite question follows, because b was not changed on disk.
        EXPECT_FALSE(ui.ScreenContains("changed on disk."));
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

TEST(ChangedOnDiskTest, NoAtTheExitPromptKeepsTheProgramRunning) {
    UiHarness ui;
    const fs::path file = ui.ProgramDir() / "prog.asm";
    WriteFile(file, "old");
    ui.Then([&] {
        OpenSourceWindow(ui.App(), file.string());
        ui.Type("mine ");
    });
    ui.Then([&] {
        WriteFile(file, "their text");
        // Exit first asks whether to save the modified window. Yes leads to the overwrite
        // question, and a No there cancels the exit.
        ui.Press(tv::kbAltX);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("been modified. Save?"));
        ui.Press('y');
    });
    ui.Then([&] {
        ExpectOverwriteQuestion(ui, file);
        ui.Press('n');
    });
    ui.Then([&] {
        // Still running, with the window and its text.
        EXPECT_EQ(ReadFile(file), "their text");
        EXPECT_NE(tv::TProgram::DeskTop->Current, nullptr);
        EXPECT_TRUE(ui.ScreenContains("mine old"));
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
    // After the forced quit, the disk copy is still the other program's text.
    EXPECT_EQ(ReadFile(file), "their text");
}

TEST(ChangedOnDiskTest, ClosingAsksAndYesOverwrites) {
    UiHarness ui;
    const fs::path file = ui.ProgramDir() / "prog.asm";
    WriteFile(file, "old");
    ui.Then([&] {
        OpenSourceWindow(ui.App(), file.string());
        ui.Type("mine ");
    });
    ui.Then([&] {
        WriteFile(file, "their text");
        ui.Press(tv::kbAltF3);
    });
    // Yes to the save prompt on closing, followed by Yes to the overwrite question, writes "mine
    // old" and closes the only window.
    ui.Then([&] { ui.Press('y'); });
    ui.Then([&] {
        ExpectOverwriteQuestion(ui, file);
        ui.Press('y');
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(file), "mine old");
        EXPECT_EQ(tv::TProgram::DeskTop->Current, nullptr);
    });
    ui.Run();
}

TEST(ChangedOnDiskTest, NoToTheAutosaveBeforeAssemblingAssemblesNothing) {
    UiHarness ui(80, 25, "[ENVIRONMENT]\r\nEDITOR_OPTIONS=3\r\n");
    RecordingRunner runner;
    runner.runInterpreter = false;
    // runner.spawned, checked below, records any process the assemble step starts while scope is
    // alive.
    const ScopedChildRunner scope(runner);
    const fs::path file = ui.ProgramDir() / "prog.asm";
    WriteFile(file, "org 100h\n");
    ui.Then([&] {
        OpenSourceWindow(ui.App(), file.string());
        // The \r breaks the line, so the buffer becomes "; mine" followed by the original org
        // line.
        ui.Type("; mine\r");
    });
    ui.Then([&] {
        WriteFile(file, "; their text\n");
        ui.Press(tv::kbAltF9);
    });
    ui.Then([&] {
        ExpectOverwriteQuestion(ui, file);
        ui.Press('n');
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(file), "; their text\n");
        // Declining the overwrite stops the build: nothing was started and no NASM.BAT was written
        // to the program directory.
        EXPECT_TRUE(runner.spawned.empty());
        EXPECT_FALSE(fs::exists(ui.ProgramDir() / "NASM.BAT"));
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

} // namespace
} // namespace kestrel::test
