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

void Command(uint16_t cmd) { tv::TProgram::Application->PutEvent(tv::TEvent::Command(cmd)); }

std::string CurrentFileName() {
    auto* w = dynamic_cast<TSourceWindow*>(tv::TProgram::DeskTop->Current);
    return w != nullptr ? w->Editor->FileName : std::string("(no source window)");
}

// A source directory with non-ASCII names, made the current directory (where
// the file dialogs start) for the test.
class FileNamesUiTest : public ::testing::Test {
protected:
    explicit FileNamesUiTest(const std::string& iniText = {}) : ui(80, 25, iniText), saved_(fs::current_path()) {
        src = ui.ProgramDir() / "src";
        fs::create_directory(src);
        std::ofstream(src / kGruesse) << "ret\n";
        std::ofstream(src / kJapanese) << "nop\n";
        fs::current_path(src);
    }
    ~FileNamesUiTest() override { fs::current_path(saved_); }

    std::string Path(const char* name) const { return (src / name).string(); }

    UiHarness ui;
    fs::path src;

private:
    fs::path saved_;
};

TEST_F(FileNamesUiTest, OpenListsNamesAsTheScreenShowsThemAndOpensTypedAndChosenOnes) {
    ui.Start();
    ui.Then([&] { ui.Press(tv::kbF3); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(kGruesseShown)) << ui.Screen().ScreenText();
        EXPECT_TRUE(ui.ScreenContains(kJapaneseShown)) << ui.Screen().ScreenText();
        ui.Type("gr\xC3\xBC\xC3\x9F"
                "e\r");
    });
    ui.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kGruesse));
        EXPECT_TRUE(ui.ScreenContains(std::string(" ") + kGruesseShown + " ")) << ui.Screen().ScreenText();
        ui.Press(tv::kbF3);
    });
    ui.Then([&] {
        ui.Press(tv::kbAltF);
        ui.Press(tv::kbDown);
    });
    ui.Then([&] {
        // The input line shows the focused name as well as the screen can.
        EXPECT_TRUE(ui.ScreenContains(kJapaneseShown));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kJapanese));
        EXPECT_TRUE(ui.ScreenContains("nop"));
    });
    ui.Run();
}

TEST_F(FileNamesUiTest, ClosedFilesAreReopenedAndKeptInTheSettingsAsUtf8) {
    ui.Start();
    ui.Then([&] { ui.App().OpenEditor(Path(kJapanese)); });
    ui.Then([&] { ui.Press(tv::kbAltF3); });
    ui.Then([&] { ui.App().OpenEditor(Path(kGruesse)); });
    ui.Then([&] { ui.Press(tv::kbAltF3); });
    ui.Then([&] { ui.Press(tv::kbAltF); });
    ui.Then([&] { ui.Press('r'); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(kGruesseShown)) << ui.Screen().ScreenText();
        EXPECT_TRUE(ui.ScreenContains(kJapaneseShown)) << ui.Screen().ScreenText();
        ui.Press('2');
    });
    ui.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kJapanese));
        EXPECT_TRUE(ui.ScreenContains("nop"));
    });
    ui.Run();
    ui.Finish();
    const std::string ini = ui.IniText();
    EXPECT_NE(ini.find("FILE_1=" + Path(kGruesse) + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FILE_2=" + Path(kJapanese) + "\r\n"), std::string::npos) << ini;
}

TEST_F(FileNamesUiTest, APrimaryFileTypedIsShownAndStoredAsTheFileOnDisk) {
    ui.Start();
    ui.Then([&] { Command(cmPrimaryFile); });
    ui.Then([&] {
        ui.Type("gr\xC3\xBC\xC3\x9F"
                "e\r");
    });
    ui.Then([&] { EXPECT_EQ(ui.App().PrimaryFileItem->Param, kGruesseShown); });
    ui.Run();
    ui.Finish();
    EXPECT_NE(ui.IniText().find("PRIMARY_FILE=" + Path(kGruesse) + "\r\n"), std::string::npos) << ui.IniText();
}

TEST_F(FileNamesUiTest, SaveAsATypedNameCreatesTheFileOfThatName) {
    ui.Start();
    ui.Then([&] { Command(cmBlankFile); });
    ui.Then([&] { ui.Type("ret"); });
    ui.Then([&] { Command(tv::cmSaveAs); });
    ui.Then([&] {
        ui.Type("pr\xC3\xBC"
                "fung.asm\r");
    });
    ui.Then([&] {
        EXPECT_EQ(CurrentFileName(), Path(kPruefung));
        EXPECT_TRUE(ui.ScreenContains("pr\x81"
                                      "fung.asm"))
            << ui.Screen().ScreenText();
    });
    ui.Run();
    EXPECT_TRUE(fs::is_regular_file(src / kPruefung));
    EXPECT_FALSE(fs::exists(src / "pr\x81"
                                  "fung.asm"));
}

TEST_F(FileNamesUiTest, MessagesNameTheFileAsTheScreenShowsIt) {
    ui.Start();
    ui.Then([&] { ui.App().OpenEditor(Path(kGruesse)); });
    ui.Then([&] { ui.Type("x"); });
    ui.Then([&] { ui.Press(tv::kbAltF3); });
    ui.Then([&] {
        // The box wraps the long path; its name stays in one piece here.
        EXPECT_TRUE(ui.ScreenContains("/src/gr\x81\xE1"
                                      "e.as"))
            << ui.Screen().ScreenText();
        EXPECT_TRUE(ui.ScreenContains("has been modified. Save?")) << ui.Screen().ScreenText();
        ui.Press('n');
    });
    ui.Run();
}

// Settings written by hand (or by an earlier run) in UTF-8.
class FileNamesFromSettingsUiTest : public FileNamesUiTest {
protected:
    FileNamesFromSettingsUiTest()
        : FileNamesUiTest("[ASSEMBLER]\r\nPRIMARY_FILE=" + std::string("/src/") + kJapanese +
                          "\r\n[FILE_HISTORY]\r\nFILE_1=" + "/nowhere/" + kGruesse + "\r\n") {}
};

TEST_F(FileNamesFromSettingsUiTest, NamesReadFromTheSettingsAreShownInCp437) {
    ui.Then([&] {
        EXPECT_EQ(ui.App().PrimaryFileItem->Param, kJapaneseShown);
        ui.Press(tv::kbAltF);
    });
    ui.Then([&] { ui.Press('r'); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(std::string("/nowhere/") + kGruesseShown)) << ui.Screen().ScreenText();
        ui.Press(tv::kbEsc);
        ui.Press(tv::kbEsc);
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
