// Source windows on the desktop: titles relative to the current directory,
// the shared counters, Close all, Save all, the file-window search and the
// close prompts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "shell/file_history.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// Runs a test inside a directory and returns to the one before.
class ScopedCurrentDir {
public:
    // The previous directory is captured in the member initializer before the change, so the
    // destructor puts it back when the test's scope ends, whatever the test did to the current
    // directory in between.
    explicit ScopedCurrentDir(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCurrentDir() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

// Titles are read from screen row 2, the top frame row of a window placed one cell inside the
// desktop, just above the text row kTextTop = 3. The last window opened is in front, so row 2
// shows its title.
TEST(EditorWindowTest, TitlesAreRelativeToTheCurrentDirectory) {
    UiHarness ui;
    // From here on, the relative names given to OpenSourceWindow resolve against the program
    // directory.
    const ScopedCurrentDir cwd(ui.ProgramDir());
    fs::create_directory(ui.ProgramDir() / "sub");
    WriteFile(ui.ProgramDir() / "here.asm", "");
    WriteFile(ui.ProgramDir() / "sub" / "there.asm", "");
    ui.Then([&] {
        PrepareEditing(ui.App());
        ASSERT_NE(OpenSourceWindow(ui.App(), "here.asm"), nullptr);
    });
    ui.Then([&] {
        // here.asm lies in the current directory, so its title is the bare name between spaces.
        EXPECT_NE(ui.Row(2).find(" here.asm "), std::string::npos) << ui.Row(2);
        ASSERT_NE(OpenSourceWindow(ui.App(), "sub/there.asm"), nullptr);
    });
    ui.Then([&] {
        const std::string full = (ui.ProgramDir() / "sub" / "there.asm").string();
        // there.asm lies below the current directory, yet its title holds the full path, not
        // "sub/there.asm".
        EXPECT_NE(ui.Row(2).find(full), std::string::npos) << ui.Row(2);
        // After a change of directory the windows follow on cmUpdateTitle.
        fs::current_path(ui.ProgramDir() / "sub");
        tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, cmUpdateTitle, nullptr);
    });
    // Once sub is the current directory and cmUpdateTitle has been broadcast, the same window's
    // title shrinks to the bare name.
    ui.Then([&] { EXPECT_NE(ui.Row(2).find(" there.asm "), std::string::npos) << ui.Row(2); });
    ui.Run();
}

TEST(EditorWindowTest, AnUntitledWindowSaysSo) {
    UiHarness ui;
    ui.Then([&] {
        PrepareEditing(ui.App());
        // An empty path opens an untitled window with no file behind it.
        OpenSourceWindow(ui.App(), "");
    });
    ui.Then([&] { EXPECT_NE(ui.Row(2).find(" Untitled "), std::string::npos) << ui.Row(2); });
    ui.Run();
}

TEST(EditorWindowTest, AMissingFileOpensNoWindowAndSaysWhy) {
    UiHarness ui;
    const std::string missing = (ui.ProgramDir() / "missing.asm").string();
    int windowsBefore = 0;
    ui.Then([&] {
        PrepareEditing(ui.App());
        // The baseline is taken after start-up, so it already includes the hidden clipboard
        // window.
        windowsBefore = Counters().WindowCount;
        EXPECT_EQ(OpenSourceWindow(ui.App(), missing), nullptr);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Error reading file"));
        EXPECT_TRUE(ui.ScreenContains("missing.asm"));
        // Enter dismisses the error box. The count is checked in the next step, after the box is
        // gone.
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { EXPECT_EQ(Counters().WindowCount, windowsBefore); });
    ui.Run();
}

// Worked counts: start-up leaves 1 in both counters, and the two opens bring them to 3. Alt+F3
// closes the front untitled window, which is unmodified, so no question is asked and both counters
// drop to 2. Close all then takes SourceWindowCount to 1 but WindowCount to 0.
TEST(EditorWindowTest, TheCountersFollowOpenCloseAndCloseAll) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "a.asm", "a");
    ui.Then([&] {
        PrepareEditing(ui.App());
        // The hidden clipboard window counts in both.
        EXPECT_EQ(Counters().WindowCount, 1);
        EXPECT_EQ(Counters().SourceWindowCount, 1);
        OpenSourceWindow(ui.App(), (ui.ProgramDir() / "a.asm").string());
        OpenSourceWindow(ui.App(), "");
        EXPECT_EQ(Counters().WindowCount, 3);
        EXPECT_EQ(Counters().SourceWindowCount, 3);
        ui.Press(tv::kbAltF3);
    });
    ui.Then([&] {
        EXPECT_EQ(Counters().WindowCount, 2);
        EXPECT_EQ(Counters().SourceWindowCount, 2);
        // With the untitled window gone, the a.asm window is the focused editor.
        EXPECT_EQ(Counters().EditorFocused, 1);
        // Close all closes the source windows and counts the hidden clipboard's close too.
        tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, tv::cmCloseAll, nullptr);
    });
    ui.Then([&] {
        EXPECT_EQ(Counters().SourceWindowCount, 1);
        EXPECT_EQ(Counters().WindowCount, 0);
        // The hidden clipboard window never becomes current, so the desktop has no current view.
        EXPECT_EQ(tv::TProgram::DeskTop->Current, nullptr);
    });
    ui.Run();
}

TEST(EditorWindowTest, FindFileWindowAnswersWithTheWindowOfThatFile) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "a.asm", "a");
    WriteFile(ui.ProgramDir() / "b.asm", "b");
    ui.Then([&] {
        PrepareEditing(ui.App());
        TSourceWindow* a = OpenSourceWindow(ui.App(), (ui.ProgramDir() / "a.asm").string());
        OpenSourceWindow(ui.App(), (ui.ProgramDir() / "b.asm").string());
        std::string name = (ui.ProgramDir() / "a.asm").string();
        // The broadcast carries the address of a std::string, and tv::Message returns the view
        // that answered it. The a.asm window answers even though b.asm is in front.
        EXPECT_EQ(tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, cmFindFileWindow, &name), a);
        name = (ui.ProgramDir() / "A.asm").string(); // names are compared exactly
        EXPECT_EQ(tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, cmFindFileWindow, &name), nullptr);
    });
    ui.Run();
}

TEST(EditorWindowTest, SaveAllSavesEveryNamedWindow) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "a.asm", "a");
    WriteFile(ui.ProgramDir() / "b.asm", "b");
    ui.Then([&] {
        PrepareEditing(ui.App());
        for (const char* name : {"a.asm", "b.asm"}) {
            TSourceWindow* w = OpenSourceWindow(ui.App(), (ui.ProgramDir() / name).string());
            // The caret of a newly opened file is at the start, so "x" is put before the old
            // content, which gives "xa" and "xb".
            w->Editor->InsertText("x", false);
        }
        tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, tv::cmSaveAll, nullptr);
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(ui.ProgramDir() / "a.asm"), "xa");
        EXPECT_EQ(ReadFile(ui.ProgramDir() / "b.asm"), "xb");
        // The content from before the save, "a", is kept in a backup named after the file's stem
        // with the extension BAK.
        EXPECT_EQ(ReadFile(ui.ProgramDir() / "a.BAK"), "a");
    });
    ui.Run();
}

TEST(EditorWindowTest, ClosingAModifiedWindowAsksAndCancelKeepsIt) {
    UiHarness ui;
    const fs::path file = ui.ProgramDir() / "prog.asm";
    WriteFile(file, "old");
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        PrepareEditing(ui.App());
        w = OpenSourceWindow(ui.App(), file.string());
        // The typed "new " goes in at the caret, before "old", which is why the saved file reads
        // "new old".
        ui.Type("new ");
        ui.Press(tv::kbAltF3);
    });
    ui.Then([&] {
        // The box names the file with its full path.
        EXPECT_TRUE(ui.ScreenContains((ui.ProgramDir() / "prog.asm").string() + " has"));
        EXPECT_TRUE(ui.ScreenContains("been modified. Save?"));
        // Esc in the save question cancels the close: the window stays and keeps the focus.
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_EQ(tv::TProgram::DeskTop->Current, w);
        ui.Press(tv::kbAltF3);
    });
    // Yes saves the file, then the window closes.
    ui.Then([&] { ui.Press('y'); });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(file), "new old");
        EXPECT_EQ(tv::TProgram::DeskTop->Current, nullptr);
        // The closed file went to the file history.
        EXPECT_EQ(ReadFileHistory(ui.App().IniPath())[0], file.string());
    });
    ui.Run();
}

TEST(EditorWindowTest, ClosingAModifiedUntitledWindowAsksAndNoDiscards) {
    UiHarness ui;
    ui.Then([&] {
        PrepareEditing(ui.App());
        OpenSourceWindow(ui.App(), "");
        ui.Type("nop");
        ui.Press(tv::kbAltF3);
    });
    ui.Then([&] {
        // An untitled window has no path to name, so the question is worded differently.
        EXPECT_TRUE(ui.ScreenContains("Save untitled file?"));
        // No discards the text. The window closes without writing any file.
        ui.Press('n');
    });
    ui.Then([&] { EXPECT_EQ(tv::TProgram::DeskTop->Current, nullptr); });
    ui.Run();
}

TEST(EditorWindowTest, SavingAnUntitledWindowAsksForANameInTheFileDialog) {
    UiHarness ui;
    // The name typed into the dialog is relative, so it resolves against the program directory,
    // while FileName keeps the full path.
    const ScopedCurrentDir cwd(ui.ProgramDir());
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        PrepareEditing(ui.App());
        w = OpenSourceWindow(ui.App(), "");
        ui.Type("nop");
        ui.Press(tv::kbF2);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Save file as"));
        ui.Type("first.asm");
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(ReadFile(ui.ProgramDir() / "first.asm"), "nop");
        EXPECT_EQ(w->Editor->FileName, (ui.ProgramDir() / "first.asm").string());
        // A successful save clears Modified, and the title switches from Untitled to the new name.
        EXPECT_FALSE(w->Editor->Modified);
        EXPECT_NE(ui.Row(2).find(" first.asm "), std::string::npos) << ui.Row(2);
        // Ctrl+K F is Save as under another name; Esc cancels it.
        ui.Press(0x250B);
        ui.Press(0x2166);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Save file as"));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        // Esc closes Save as without touching the name the window already has.
        EXPECT_FALSE(ui.ScreenContains("Save file as"));
        EXPECT_EQ(w->Editor->FileName, (ui.ProgramDir() / "first.asm").string());
    });
    ui.Run();
}

TEST(EditorWindowTest, SavingIntoAReadOnlyDirectorySaysSoAndStaysModified) {
    UiHarness ui;
    const fs::path dir = ui.ProgramDir() / "ro";
    fs::create_directory(dir);
    WriteFile(dir / "prog.asm", "old");
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        PrepareEditing(ui.App());
        w = OpenSourceWindow(ui.App(), (dir / "prog.asm").string());
        ui.Type("x");
        // Write permission is taken from the directory only after the file is open. The save then
        // fails when it comes to creating its output.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        ui.Press(tv::kbF2);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Error creating file"));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        // Permissions are given back first, before the checks and before the quit steps that
        // follow.
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_TRUE(w->Editor->Modified);
        EXPECT_EQ(ReadFile(dir / "prog.asm"), "old");
        // Column 4 of the bottom frame row carries the 'M' of a modified text. It stays after the
        // failed save, and so does the old file content.
        EXPECT_EQ(ui.Row(kBottomFrameRow)[4], 'M');
    });
    // The one window is still modified, so Alt+X asks a single save question.
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

} // namespace
} // namespace kestrel::test
