/*
 * Checks how file names with non-ASCII characters travel between disk, screen and settings. The
 * fixture writes two such sources under their UTF-8 names into a src directory inside the
 * harness's program directory, and makes it current so the file dialogs start there; the
 * destructor restores the previous directory. The tests type UTF-8 names and pick names from
 * dialogs and menus. They compare the editor's file name and the settings text against the full
 * UTF-8 paths, and expect the screen to hold the kGruesseShown and kJapaneseShown forms. A derived
 * fixture starts the harness from hand-written settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/commands.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"
#include "tv/commands.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"
#include "unit/tv/sample_file_names.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

using kestrel::testing::kGruesse;
using kestrel::testing::kGruesseShown;
using kestrel::testing::kJapanese;
using kestrel::testing::kJapaneseShown;
constexpr const char* kPruefung = "pr\xC3\xBC"
                                  "fung.asm";

// Posts the command to the application's event queue, where it is handled once the harness
// processes events.
void Command(uint16_t cmd) { tv::TProgram::Application->PutEvent(tv::TEvent::Command(cmd)); }

std::string CurrentFileName() {
    // The focused desktop window, if it is a source window; the fallback text makes a failed
    // comparison readable.
    auto* w = dynamic_cast<TSourceWindow*>(tv::TProgram::DeskTop->Current);
    return w != nullptr ? w->Editor->FileName : std::string("(no source window)");
}

// A source directory with non-ASCII names, made the current directory (where
// the file dialogs start) for the test.
class FileNamesUiTest : public ::testing::Test {
protected:
    // saved_ records the directory current at construction, before the body makes src_ current.
    explicit FileNamesUiTest(const std::string& iniText = {}) : ui_(80, 25, iniText), saved_(fs::current_path()) {
        src_ = ui_.ProgramDir() / "src";
        fs::create_directory(src_);
        std::ofstream(src_ / kGruesse) << "ret\n";
        std::ofstream(src_ / kJapanese) << "nop\n";
        fs::current_path(src_);
    }
    ~FileNamesUiTest() override { fs::current_path(saved_); }

    std::string Path(const char* name) const { return (src_ / name).string(); }

    UiHarness ui_;
    fs::path src_;

private:
    fs::path saved_;
};

TEST_F(FileNamesUiTest, OpenListsNamesAsTheScreenShowsThemAndOpensTypedAndChosenOnes) {
    ui_.Start();
    ui_.Then([&] { ui_.Press(tv::kbF3); });
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains(kGruesseShown)) << ui_.Screen().ScreenText();
        EXPECT_TRUE(ui_.ScreenContains(kJapaneseShown)) << ui_.Screen().ScreenText();
        // Typed as UTF-8 bytes into the dialog's name line; the editor then opens the file whose
        // name on disk has those bytes.
        ui_.Type("gr\xC3\xBC\xC3\x9F"
                 "e\r");
    });
    ui_.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kGruesse));
        // The window title shows the name in its screen form, framed by spaces.
        EXPECT_TRUE(ui_.ScreenContains(std::string(" ") + kGruesseShown + " ")) << ui_.Screen().ScreenText();
        ui_.Press(tv::kbF3);
    });
    ui_.Then([&] {
        ui_.Press(tv::kbAltF);
        ui_.Press(tv::kbDown);
    });
    ui_.Then([&] {
        // The input line shows the focused name as well as the screen can.
        EXPECT_TRUE(ui_.ScreenContains(kJapaneseShown));
        // Enter opens the name the input line holds, so the editor's path must be kJapanese's full
        // UTF-8 path.
        ui_.Press(tv::kbEnter);
    });
    ui_.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kJapanese));
        EXPECT_TRUE(ui_.ScreenContains("nop"));
    });
    ui_.Run();
}

TEST_F(FileNamesUiTest, ClosedFilesAreReopenedAndKeptInTheSettingsAsUtf8) {
    ui_.Start();
    ui_.Then([&] { ui_.App().OpenEditor(Path(kJapanese)); });
    // Closing with Alt+F3 puts the file on the reopen list; the file closed later is listed first.
    ui_.Then([&] { ui_.Press(tv::kbAltF3); });
    ui_.Then([&] { ui_.App().OpenEditor(Path(kGruesse)); });
    ui_.Then([&] { ui_.Press(tv::kbAltF3); });
    ui_.Then([&] { ui_.Press(tv::kbAltF); });
    ui_.Then([&] { ui_.Press('r'); });
    ui_.Then([&] {
        EXPECT_TRUE(ui_.ScreenContains(kGruesseShown)) << ui_.Screen().ScreenText();
        EXPECT_TRUE(ui_.ScreenContains(kJapaneseShown)) << ui_.Screen().ScreenText();
        // kGruesse, closed last, is entry 1, so 2 reopens kJapanese; the settings checks below
        // expect the same order.
        ui_.Press('2');
    });
    ui_.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kJapanese));
        EXPECT_TRUE(ui_.ScreenContains("nop"));
    });
    ui_.Run();
    // After Finish, IniText holds the saved settings, with CRLF line ends and full UTF-8 paths.
    ui_.Finish();
    const std::string ini = ui_.IniText();
    EXPECT_NE(ini.find("FILE_1=" + Path(kGruesse) + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FILE_2=" + Path(kJapanese) + "\r\n"), std::string::npos) << ini;
}

TEST_F(FileNamesUiTest, APrimaryFileTypedIsShownAndStoredAsTheFileOnDisk) {
    ui_.Start();
    ui_.Then([&] { Command(cmPrimaryFile); });
    ui_.Then([&] {
        ui_.Type("gr\xC3\xBC\xC3\x9F"
                 "e\r");
    });
    // The menu item shows the name in its screen form, while the settings keep the full path as it
    // is on disk.
    ui_.Then([&] { EXPECT_EQ(ui_.App().PrimaryFileItem->Param, kGruesseShown); });
    ui_.Run();
    ui_.Finish();
    EXPECT_NE(ui_.IniText().find("PRIMARY_FILE=" + Path(kGruesse) + "\r\n"), std::string::npos) << ui_.IniText();
}

TEST_F(FileNamesUiTest, SaveAsATypedNameCreatesTheFileOfThatName) {
    ui_.Start();
    ui_.Then([&] { Command(cmBlankFile); });
    ui_.Then([&] { ui_.Type("ret"); });
    ui_.Then([&] { Command(tv::cmSaveAs); });
    ui_.Then([&] {
        ui_.Type("pr\xC3\xBC"
                 "fung.asm\r");
    });
    ui_.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kPruefung));
        EXPECT_TRUE(ui_.ScreenContains("pr\x81"
                                       "fung.asm"))
            << ui_.Screen().ScreenText();
    });
    ui_.Run();
    // The file on disk carries the typed UTF-8 name, and no file was created under the single-byte
    // screen form.
    EXPECT_TRUE(fs::is_regular_file(src_ / kPruefung));
    EXPECT_FALSE(fs::exists(src_ / "pr\x81"
                                   "fung.asm"));
}

TEST_F(FileNamesUiTest, MessagesNameTheFileAsTheScreenShowsIt) {
    ui_.Start();
    ui_.Then([&] { ui_.App().OpenEditor(Path(kGruesse)); });
    ui_.Then([&] { ui_.Type("x"); });
    ui_.Then([&] { ui_.Press(tv::kbAltF3); });
    ui_.Then([&] {
        // The box wraps the long path; its name stays in one piece here.
        EXPECT_TRUE(ui_.ScreenContains("/src/gr\x81\xE1"
                                       "e.as"))
            << ui_.Screen().ScreenText();
        EXPECT_TRUE(ui_.ScreenContains("has been modified. Save?")) << ui_.Screen().ScreenText();
        // n declines the save, so the typed x never reaches the file.
        ui_.Press('n');
    });
    ui_.Run();
}

// Settings written by hand (or by an earlier run) in UTF-8.
class FileNamesFromSettingsUiTest : public FileNamesUiTest {
protected:
    // PRIMARY_FILE and FILE_1 hold UTF-8 paths that need not exist, since only how they are
    // displayed is checked.
    FileNamesFromSettingsUiTest()
        : FileNamesUiTest("[ASSEMBLER]\r\nPRIMARY_FILE=" + std::string("/src/") + kJapanese +
                          "\r\n[FILE_HISTORY]\r\nFILE_1=" + "/nowhere/" + kGruesse + "\r\n") {}
};

TEST_F(FileNamesFromSettingsUiTest, NamesReadFromTheSettingsAreShownInCp437) {
    ui_.Then([&] {
        EXPECT_EQ(ui_.App().PrimaryFileItem->Param, kJapaneseShown);
        ui_.Press(tv::kbAltF);
    });
    ui_.Then([&] { ui_.Press('r'); });
    ui_.Then([&] {
        // The history entry keeps its /nowhere/ directory and shows the name in its screen form.
        EXPECT_TRUE(ui_.ScreenContains(std::string("/nowhere/") + kGruesseShown)) << ui_.Screen().ScreenText();
        ui_.Press(tv::kbEsc);
        ui_.Press(tv::kbEsc);
        ui_.Press(tv::kbEsc);
    });
    ui_.Run();
}

} // namespace
} // namespace kestrel::test
