/*
 * Runs the file dialog and the Change Directory dialog against a temporary directory that holds
 * hello.asm, MAIN.ASM, readme.txt and lib/io.asm. The fixture makes that directory current, and
 * its destructor moves back to the previous one and deletes it. Each test starts a dialog in one
 * harness step and answers it by typing or with Esc in the next. It then checks the returned path,
 * the current directory, or how many cmUpdateTitle broadcasts a TitleProbe window heard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/commands.hpp"
#include "dialogs/file_dialogs.hpp"
#include "tv/app/desktop.hpp"
#include "tv/dialogs/file_paths.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "tv/windows/window.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// A working directory with sources in both letter cases, made current for
// the test.
class DesktopDialogsTest : public ::testing::Test {
protected:
    // saved_ is taken before the chdir, so the destructor can return there before it removes
    // root_.
    DesktopDialogsTest() : saved_(tv::CurrentDirectory()) {
        tv::ClearHistory();
        // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array, not a
        // literal.
        char pattern[] = "/tmp/kestrel-desk-XXXXXX";
        root_ = mkdtemp(pattern);
        for (const char* name : {"hello.asm", "MAIN.ASM", "readme.txt"}) std::ofstream(root_ / name) << "x";
        fs::create_directory(root_ / "lib");
        std::ofstream(root_ / "lib" / "io.asm") << "x";
        // dir_ keeps a trailing slash, the form in which returned paths and CurrentDirectory are
        // compared.
        dir_ = root_.string() + "/";
        EXPECT_EQ(::chdir(dir_.c_str()), 0);
    }
    ~DesktopDialogsTest() override {
        EXPECT_EQ(::chdir(saved_.c_str()), 0);
        fs::remove_all(root_);
        tv::ClearHistory();
    }

    std::string saved_;
    fs::path root_;
    std::string dir_;
};

TEST_F(DesktopDialogsTest, TheFileDialogListsSourcesOfEitherCaseAndAnswersAFullPath) {
    UiHarness ui;
    std::string chosen = "(none)";
    ui.Then([&] {
        // chosen starts as "(none)" so that an empty answer can be told apart from the dialog
        // never returning.
        chosen = ExecFileDialog("*.ASM", "Open file", "~N~ame", tv::fdOpenButton | tv::fdHelpButton, hlFileNames);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(" Open file "));
        EXPECT_TRUE(ui.ScreenContains(" MAIN.ASM "));
        EXPECT_TRUE(ui.ScreenContains(" hello.asm "));
        EXPECT_TRUE(ui.ScreenContains(" lib/ "));
        // The "*.ASM" mask matches names in both letter cases but not readme.txt; lib/ is listed
        // as a directory to enter.
        EXPECT_FALSE(ui.ScreenContains("readme.txt"));
        EXPECT_EQ(tv::TProgram::DeskTop->First()->HelpCtx, hcFileDialog);
        ui.Type("lib\r");
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(" io.asm "));
        ui.Press(tv::kbEnter); // the list has the focus on io.asm
    });
    ui.Run();
    EXPECT_EQ(chosen, dir_ + "lib/io.asm");
}

TEST_F(DesktopDialogsTest, ACancelledFileDialogAnswersNothing) {
    UiHarness ui;
    std::string chosen = "(none)";
    ui.Then([&] {
        chosen = ExecFileDialog("*.ASM", "Primary file", "~N~ame", tv::fdOKButton | tv::fdHelpButton, hlFileNames);
    });
    ui.Then([&] { ui.Press(tv::kbEsc); });
    ui.Run();
    EXPECT_EQ(chosen, "");
}

// A window that counts the title updates it hears.
class TitleProbe : public tv::TWindow {
public:
    TitleProbe(int& updates) : tv::TWindow(tv::TRect(0, 0, 30, 8), "probe", 1), updates_(updates) {
        // Broadcasts reach HandleEvent only with evBroadcast in the mask; without it nothing would
        // be counted.
        EventMask |= tv::evBroadcast;
    }
    void HandleEvent(tv::TEvent& e) override {
        if (e.what == tv::evBroadcast && e.message.command == cmUpdateTitle) ++updates_;
        tv::TWindow::HandleEvent(e);
    }

private:
    // Counts into the test's local variable through this reference, so the total can be read after
    // Run.
    int& updates_;
};

TEST_F(DesktopDialogsTest, ChangeDirChangesTheCurrentDirectoryAndUpdatesTitles) {
    UiHarness ui;
    int updates = 0;
    ui.Then([&] {
        tv::TProgram::DeskTop->Insert(std::make_unique<TitleProbe>(updates));
        ChangeDirectory();
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(" Change Directory "));
        // The last nine characters before the trailing slash, "sk-" and the six-character suffix
        // mkdtemp chose, identify the temporary directory in the dialog.
        EXPECT_TRUE(ui.ScreenContains(dir_.substr(dir_.size() - 10, 9)));
        ui.Type("lib\r");
    });
    ui.Run();
    EXPECT_EQ(tv::CurrentDirectory(), dir_ + "lib/");
    EXPECT_EQ(updates, 1);
}

TEST_F(DesktopDialogsTest, ACancelledChangeDirStillUpdatesTitles) {
    UiHarness ui;
    int updates = 0;
    ui.Then([&] {
        tv::TProgram::DeskTop->Insert(std::make_unique<TitleProbe>(updates));
        ChangeDirectory();
    });
    ui.Then([&] { ui.Press(tv::kbEsc); });
    ui.Run();
    EXPECT_EQ(tv::CurrentDirectory(), dir_);
    // A cancel still sends exactly one title update, and the directory stays as the fixture set
    // it.
    EXPECT_EQ(updates, 1);
}

} // namespace
} // namespace kestrel::test
