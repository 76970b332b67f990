/*
 * Drives the assembler, directories, environment and program-parameter dialogs through a UI
 * harness, checking both what they draw and what reaches the settings file. Each test queues steps
 * with Then. The first step opens a dialog, which stays open while the next step reads its cells
 * and attributes and presses the keys that close it. After Run, the settings store is flushed and
 * the file's text is searched for the expected sections, values and key order. The shared history
 * lists are cleared around every test, so no test's input lines start with entries left by
 * another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ini_store.hpp"
#include "options/assembler_options_dialog.hpp"
#include "options/directories_dialog.hpp"
#include "options/environment_dialog.hpp"
#include "options/parameters_dialog.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// The text of a row from a column, as long as the expected text.
std::string At(UiHarness& ui, int x, int y, std::string_view expected) {
    // Takes exactly expected.size() characters from column x, so comparing the result with
    // expected checks the text in place; x must lie within the row or substr throws.
    return ui.Row(y).substr(static_cast<size_t>(x), expected.size());
}

// The settings as the file holds them after the program ended.
std::string FileAfterQuitting(UiHarness& ui) {
    // A failed flush is marked without stopping the test, and the harness's text of the settings
    // file is returned for searching.
    EXPECT_TRUE(FlushIniFile());
    return ui.IniText();
}

class OptionDialogTest : public ::testing::Test {
protected:
    // Clearing in both constructor and destructor keeps history entries from passing between tests
    // in either direction, whatever ran before this fixture.
    OptionDialogTest() { tv::ClearHistory(); }
    ~OptionDialogTest() override { tv::ClearHistory(); }
};

TEST_F(OptionDialogTest, AssemblerOptionsShowsItsControlsAndWritesTheChoice) {
    UiHarness ui;
    ui.Then([&] { AssemblerOptions(ui.App().IniPath()); });
    ui.Then([&] {
        // 37 x 18, centred on the 80 x 23 desktop: columns 21..57, rows 3..20.
        EXPECT_NE(ui.Row(3).find(" Assembler Options "), std::string::npos) << ui.Row(3);
        // The frame's first cells must begin exactly at column 21, confirming the horizontal
        // centring worked out above.
        EXPECT_EQ(At(ui, 21, 3, "\xC9\xCD[\xFE]"), "\xC9\xCD[\xFE]");
        EXPECT_EQ(At(ui, 23, 5, " Output format"), " Output format");
        // Buttons are indented one column past their group label; on a fresh file the first button
        // is marked, which is the format the file stores as 0.
        EXPECT_EQ(At(ui, 24, 6, " (\x07) COM executable file"), " (\x07) COM executable file");
        EXPECT_EQ(At(ui, 24, 7, " ( ) SYS device driver"), " ( ) SYS device driver");
        EXPECT_EQ(At(ui, 24, 8, " ( ) DOS 16 bit object file"), " ( ) DOS 16 bit object file");
        EXPECT_EQ(At(ui, 24, 9, " ( ) Win32 32 bit object file"), " ( ) Win32 32 bit object file");
        EXPECT_EQ(At(ui, 24, 10, " ( ) COFF 32 bit object file"), " ( ) COFF 32 bit object file");
        EXPECT_EQ(At(ui, 24, 11, " ( ) OS/2 object file"), " ( ) OS/2 object file");
        EXPECT_EQ(At(ui, 23, 13, " Warnings"), " Warnings");
        // With no NASM_WARNING key both boxes start checked, which the clamp cases show is the
        // value 3.
        EXPECT_EQ(At(ui, 24, 14, " [X] Too few macro parameters"), " [X] Too few macro parameters");
        EXPECT_EQ(At(ui, 24, 15, " [X] Missing colon for label"), " [X] Missing colon for label");
        EXPECT_NE(ui.Row(18).find("OK"), std::string::npos) << ui.Row(18);
        EXPECT_NE(ui.Row(18).find("Cancel"), std::string::npos);
        EXPECT_NE(ui.Row(18).find("Help"), std::string::npos);
        // Hot keys: the letters are highlighted.
        EXPECT_EQ(ui.Attr(29, 7), 0x3E); // the S of SYS
        // Alt+S marks SYS, the second button, so format 1 is written. Alt+T unchecks Too few macro
        // parameters, clearing the 1 bit of 3 and leaving NASM_WARNING=2. Enter then accepts the
        // dialog.
        ui.Press(tv::kbAltS);
        ui.Press(tv::kbAltT);
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    const std::string file = FileAfterQuitting(ui);
    // The section and both keys are written with CRLF line ends, format before warnings.
    EXPECT_NE(file.find("[ASSEMBLER]\r\nOUTPUT_FORMAT=1\r\nNASM_WARNING=2\r\n"), std::string::npos) << file;
}

// One starting settings file, the first few cells the dialog must show for its format and warning
// rows, and the key text OK must write back.
struct ClampCase {
    const char* name;
    const char* ini;
    const char* shownFormatRow;  // row 6 from column 24
    const char* shownWarningRow; // row 14 from column 24
    const char* written;
};

std::ostream& operator<<(std::ostream& os, const ClampCase& c) { return os << c.name; }

class AssemblerClampTest : public OptionDialogTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(AssemblerClampTest, OutOfRangeValuesOpenClampedAndOkWritesThem) {
    const ClampCase& c = GetParam();
    // Builds an 80 x 25 screen and starts from the case's ini text as the settings file.
    UiHarness ui(80, 25, c.ini);
    ui.Then([&] { AssemblerOptions(ui.App().IniPath()); });
    ui.Then([&] {
        EXPECT_EQ(At(ui, 24, 6, c.shownFormatRow), c.shownFormatRow);
        EXPECT_EQ(At(ui, 24, 14, c.shownWarningRow), c.shownWarningRow);
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    const std::string file = FileAfterQuitting(ui);
    EXPECT_NE(file.find(c.written), std::string::npos) << file;
}

// FormatNineIsCom: 9 has no button, so COM is marked and OK writes 0, while the absent warning key
// is written as 3. WarningMinusOneIsBoth: -1 becomes 3 and format 4 is kept. ValuesInRangeStay: 5
// and 2 are written unchanged, with Too few unchecked because the 1 bit of 2 is clear.
INSTANTIATE_TEST_SUITE_P(
    Clamps, AssemblerClampTest,
    ::testing::Values(ClampCase{"FormatNineIsCom", "[ASSEMBLER]\r\nOUTPUT_FORMAT=9\r\n", " (\x07) COM", " [X] Too",
                                "OUTPUT_FORMAT=0\r\nNASM_WARNING=3"},
                      ClampCase{"WarningMinusOneIsBoth", "[ASSEMBLER]\r\nOUTPUT_FORMAT=4\r\nNASM_WARNING=-1\r\n",
                                " ( ) COM", " [X] Too", "OUTPUT_FORMAT=4\r\nNASM_WARNING=3"},
                      ClampCase{"ValuesInRangeStay", "[ASSEMBLER]\r\nOUTPUT_FORMAT=5\r\nNASM_WARNING=2\r\n", " ( ) COM",
                                " [ ] Too", "OUTPUT_FORMAT=5\r\nNASM_WARNING=2"}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// Names a dialog's entry point, called with the settings path, and the exact file text expected
// once it has been cancelled.
struct CancelCase {
    const char* name;
    void (*run)(const std::string& iniPath);
    const char* fileAfter;
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) { return os << c.name; }

// Gives the parameters dialog a stored value to read; every case expects this text back unchanged
// after Esc.
constexpr const char* kSettings = "[ASSEMBLER]\r\nRUN_PARAMS=-x 1\r\n";

class CancelTest : public OptionDialogTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, ACancelledDialogWritesWhatItMust) {
    const CancelCase& c = GetParam();
    UiHarness ui(80, 25, kSettings);
    ui.Then([&] { c.run(ui.App().IniPath()); });
    ui.Then([&] {
        ui.Type("1234"); // text in an input line, a choice in a cluster
        ui.Press(tv::kbEsc);
    });
    ui.Run();
    // Flushing an unchanged store writes nothing, so the file is as it was
    // unless the dialog handed a value to the store.
    EXPECT_EQ(FileAfterQuitting(ui), c.fileAfter);
}

// Fits EnvironmentOptions to the one-argument signature the cases use. A cancelled dialog returns
// false and leaves mode at the -1 it was given.
void RunEnvironment(const std::string& iniPath) {
    int mode = -1;
    int options = -1;
    EXPECT_FALSE(EnvironmentOptions(iniPath, mode, options));
    EXPECT_EQ(mode, -1);
}

// The parameters case also expects kSettings: as its name says, the value it hands back on cancel
// is the one it read.
INSTANTIATE_TEST_SUITE_P(Dialogs, CancelTest,
                         ::testing::Values(CancelCase{"Assembler", &AssemblerOptions, kSettings},
                                           CancelCase{"Directories", &DirectoryOptions, kSettings},
                                           CancelCase{"Environment", &RunEnvironment, kSettings},
                                           CancelCase{"ParametersRewritesTheValueItRead", &ProgramParameters,
                                                      kSettings}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(OptionDialogTest, ParametersAreEditedAndWritten) {
    UiHarness ui(80, 25, kSettings);
    ui.Then([&] { ProgramParameters(ui.App().IniPath()); });
    ui.Then([&] {
        // 50 x 7, centred: columns 15..64, rows 9..15.
        EXPECT_NE(ui.Row(9).find(" Program parameters "), std::string::npos) << ui.Row(9);
        EXPECT_EQ(At(ui, 17, 11, " Parameters"), " Parameters");
        // The input line shows the stored parameters at its left column, one blank in.
        EXPECT_EQ(At(ui, 29, 11, " -x 1 "), " -x 1 ");
        EXPECT_EQ(At(ui, 59, 11, "\xDE\x19\xDD"), "\xDE\x19\xDD");
        // End puts the cursor after the existing text, so the typed " -y" is appended and the
        // value becomes "-x 1 -y".
        ui.Press(tv::kbEnd);
        ui.Type(" -y");
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    EXPECT_NE(FileAfterQuitting(ui).find("RUN_PARAMS=-x 1 -y\r\n"), std::string::npos);
}

TEST_F(OptionDialogTest, DirectoriesCutLongValuesAndWriteOutputFirst) {
    // A 200-character path, a slash and 199 letters, longer than the dialog keeps.
    const std::string longDir = "/" + std::string(199, 'd');
    UiHarness ui(80, 25, "[DIRECTORIES]\r\nOUTPUT_DIR=" + longDir + "\r\n");
    ui.Then([&] { DirectoryOptions(ui.App().IniPath()); });
    ui.Then([&] {
        // 50 x 9, centred: columns 15..64, rows 8..16.
        EXPECT_NE(ui.Row(8).find(" Directories "), std::string::npos) << ui.Row(8);
        EXPECT_EQ(At(ui, 17, 10, " Include directory"), " Include directory");
        EXPECT_EQ(At(ui, 17, 12, " Output directory"), " Output directory");
        // Focus starts in the include line, so the typed path goes there while the output line
        // keeps its long value.
        ui.Type("/usr/include");
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    const std::string file = FileAfterQuitting(ui);
    // The output value comes back cut to its first 127 characters and is written before
    // INCLUDE_DIR, although include is shown first.
    EXPECT_NE(file.find("OUTPUT_DIR=" + longDir.substr(0, 127) + "\r\nINCLUDE_DIR=/usr/include\r\n"), std::string::npos)
        << file;
}

TEST_F(OptionDialogTest, EnvironmentAppliesTheScreenModeAndReopensWithIt) {
    UiHarness ui(80, 25, "[ENVIRONMENT]\r\nEDITOR_OPTIONS=9\r\n");
    ui.Then([&] {
        int mode = -1;
        int options = -1;
        // The dialog stays open while the next step drives it. Only when it closes does this call
        // return, with mode 1 for 43/50 lines and options 2 once Create backup files has been
        // cleared.
        EXPECT_TRUE(EnvironmentOptions(ui.App().IniPath(), mode, options));
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(options, 2);
        // The dialog only reports its choices; applying them is left to the caller, and a later
        // step checks that the screen grew to 50 rows.
        ui.App().SetScreenSize(mode);
        ui.App().SetEditorOptions(options);
    });
    ui.Then([&] {
        // 38 x 17, centred: columns 21..58, rows 4..20.
        EXPECT_NE(ui.Row(4).find(" Environment Options "), std::string::npos) << ui.Row(4);
        EXPECT_EQ(At(ui, 23, 6, " Screen size"), " Screen size");
        EXPECT_EQ(At(ui, 24, 7, " (\x07) 25 lines"), " (\x07) 25 lines");
        EXPECT_EQ(At(ui, 24, 8, " ( ) 43/50 lines"), " ( ) 43/50 lines");
        EXPECT_EQ(At(ui, 23, 10, " Editor"), " Editor");
        EXPECT_EQ(At(ui, 24, 11, " [X] Create backup files"), " [X] Create backup files");
        EXPECT_EQ(At(ui, 24, 12, " [X] Autosave on assemble"), " [X] Autosave on assemble");
        EXPECT_EQ(At(ui, 23, 14, " Startup"), " Startup");
        EXPECT_EQ(At(ui, 24, 15, " [X] Display logo screen"), " [X] Display logo screen");
        // Alt+4 marks the second screen-size button, 43/50 lines, which comes back as mode 1.
        ui.Press(tv::kbAlt4);
        // Alt+C is the Cancel button's (buttons see keys first); the focused
        // check boxes take the letter alone.
        ui.Press(tv::kbTab);
        ui.Press('c');
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        // SetScreenSize(1) has resized the screen to 50 rows; the dialog is reopened to check that
        // it starts from the stored mode.
        EXPECT_EQ(ui.Screen().size().y, 50);
        int mode = -1;
        int options = -1;
        EXPECT_TRUE(EnvironmentOptions(ui.App().IniPath(), mode, options));
    });
    ui.Then([&] {
        // With 50 rows the desktop is 48 high, so the 17-row dialog's top is (48 - 17) / 2 + 1 =
        // 16, and the 43/50 button lies four rows below it.
        const int top = (48 - 17) / 2 + 1;
        // Only the button's first cells are compared, because the full label was already matched
        // on the 25-row screen.
        EXPECT_EQ(At(ui, 24, top + 4, " ( ) 43/50 lines").substr(0, 4), " (\x07)");
        ui.Press(tv::kbEnter);
    });
    ui.Run();
    // The key that was there keeps its place; the others follow in writing order.
    EXPECT_NE(FileAfterQuitting(ui).find("EDITOR_OPTIONS=2\r\nSCREEN_MODE=1\r\nSTARTUP_LOGO=1\r\n"), std::string::npos)
        << ui.IniText();
}

} // namespace
} // namespace kestrel::test
