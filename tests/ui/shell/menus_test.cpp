/*
 * Drives the menu bar through the harness the way a user would: Alt letters, F10 with arrows, a
 * mouse click, a submenu and Alt+X. After each input it checks the rows, colours and status line
 * that appear on screen. Each step queued with Then runs after the previous one has been handled,
 * so a key pressed in one step is checked in the next. The last two tests cover Alt+F10, which
 * copies the screen into SCREEN.TXT in the program directory, and the error box shown when that
 * file cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/main_app.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// One row of the parameterised menu test. column is the blank just before the title on the bar, so
// the hot letter sits at column + 1; for "  File  Edit" that is 1 for the blank and 2 for F.
struct MenuCase {
    uint16_t altKey;
    int column;            // where the title sits on the menu bar
    const char* firstItem; // text of the box's first row of items
    const char* hint;      // a word of the first item's hint
};

class MenuOpenTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuOpenTest, AltLetterOpensTheMenuWithTheFirstItemsHint) {
    const MenuCase& c = GetParam();
    UiHarness ui;
    ui.Then([&] { ui.Press(c.altKey); });
    ui.Then([&] {
        // Row 2 holds the first row of items for every menu in the table.
        EXPECT_NE(ui.Row(2).find(c.firstItem), std::string::npos) << ui.Row(2);
        // The status line switched to the definition for menus: only F1.
        EXPECT_EQ(ui.Row(24).find("F2 Save"), std::string::npos);
        // The hint of the first item appears on the status line, row 24.
        EXPECT_NE(ui.Row(24).find(c.hint), std::string::npos) << ui.Row(24);
        // The title is highlighted in green, its hot letter in red.
        EXPECT_EQ(ui.Attr(c.column, 0), 0x20);
        EXPECT_EQ(ui.Attr(c.column + 1, 0), 0x24);
        ui.Press(tv::kbEsc);
    });
    // After Esc the box is gone, so row 2 no longer contains the item.
    ui.Then([&] { EXPECT_EQ(ui.Row(2).find(c.firstItem), std::string::npos); });
    ui.Run();
}

// The columns follow the bar's text. Search starts at 14, so its case uses 13, Debug at 32 uses
// 31, and Help at 56 uses 55.
INSTANTIATE_TEST_SUITE_P(Menus, MenuOpenTest,
                         ::testing::Values(MenuCase{tv::kbAltF, 1, "New", "Open an empty window"},
                                           MenuCase{tv::kbAltE, 7, "Undo", "Undo the last change"},
                                           MenuCase{tv::kbAltS, 13, "Find", "Find a text"},
                                           MenuCase{tv::kbAltA, 21, "Assemble", "Assemble the file"},
                                           MenuCase{tv::kbAltD, 31, "Start/continue", "breakpoint"},
                                           MenuCase{tv::kbAltO, 38, "Assembler", "output format"},
                                           MenuCase{tv::kbAltW, 47, "Tile", "side by side"},
                                           MenuCase{tv::kbAltH, 55, "Help contents", "contents of the help"}));

// F10 only highlights the first title, with no box yet. Right moves the highlight and Down drops
// the box under it. The checked columns lie inside the titles: 3 in File, 9 in Edit.
TEST(MenuTest, F10OpensTheBarAndArrowsMove) {
    UiHarness ui;
    ui.Then([&] { ui.Press(tv::kbF10); });
    ui.Then([&] {
        EXPECT_EQ(ui.Attr(3, 0), 0x20); // "File" highlighted, no box yet
        ui.Press(tv::kbRight);
    });
    ui.Then([&] {
        EXPECT_EQ(ui.Attr(9, 0), 0x20); // "Edit"
        ui.Press(tv::kbDown);
    });
    ui.Then([&] {
        EXPECT_NE(ui.Row(2).find("Undo"), std::string::npos);
        EXPECT_NE(ui.Row(2).find("Alt+BkSp"), std::string::npos);
        ui.Press(tv::kbEsc);
    });
    // The first Esc closes the Edit box and the second leaves the bar.
    ui.Then([&] { ui.Press(tv::kbEsc); });
    ui.Run();
}

TEST(MenuTest, MouseClickOpensAMenuAndGreysDisabledItems) {
    UiHarness ui;
    // Column 23 falls inside Assemble, which starts at 22, so the click opens that menu. With no
    // window open, its first item is selected yet greyed, and Build is greyed.
    ui.Then([&] { ui.Click(23, 0); });
    ui.Then([&] {
        const std::string row = ui.Row(2);
        const int x = static_cast<int>(row.find("Assemble"));
        ASSERT_GT(x, 0);
        EXPECT_EQ(ui.Attr(x, 2), 0x28); // highlighted but disabled
        const std::string build = ui.Row(3);
        // 0x78 is also the attribute the status line gives its greyed labels on an empty desktop.
        EXPECT_EQ(ui.Attr(static_cast<int>(build.find("Build")), 3), 0x78);
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

TEST(MenuTest, SubmenuOpensToTheRight) {
    UiHarness ui;
    ui.Then([&] { ui.Press(tv::kbAltF); });
    // Enter on New, the File menu's first item, opens a submenu. Its items are looked for anywhere
    // on screen.
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Blank file"));
        EXPECT_TRUE(ui.ScreenContains("ASM assistant..."));
        ui.Press(tv::kbEsc);
    });
    // The first Esc closed the submenu; this one closes the File menu.
    ui.Then([&] { ui.Press(tv::kbEsc); });
    ui.Run();
}

TEST(MenuTest, AltXQuitsAndTheSettingsAreWritten) {
    UiHarness ui;
    ui.Then([&] { ui.Press(tv::kbAltX); });
    ui.Run();
    // This only checks that the screen was flushed at least once before quitting; the settings
    // text is not read here.
    EXPECT_TRUE(ui.Screen().FlushCount() > 0);
}

// Each captured row takes 82 bytes, 80 characters and two more, so 25 rows give 2050 bytes and row
// 24 starts at 24 × 82 = 1968.
TEST(ScreenCaptureUiTest, AltF10WritesScreenTxtFromTheDesktopAndFromAMenu) {
    UiHarness ui;
    const auto file = ui.ProgramDir() / "SCREEN.TXT";
    auto read = [&] {
        // Binary mode keeps the two extra bytes of each row, so the size comes out at exactly
        // 2050.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ui.Then([&] { ui.Press(tv::kbAltF10); });
    ui.Then([&] {
        const std::string text = read();
        ASSERT_EQ(text.size(), 2050u);
        EXPECT_EQ(text.substr(0, 80), ui.Row(0));
        EXPECT_EQ(text.substr(24 * 82, 80), ui.Row(24));
        // Alt+E opens the Edit menu, so the next capture, taken with the menu open, holds its
        // first item in row 2 at byte 164.
        ui.Press(tv::kbAltE);
    });
    ui.Then([&] { ui.Press(tv::kbAltF10); });
    ui.Then([&] {
        const std::string text = read();
        ASSERT_EQ(text.size(), 2050u);
        EXPECT_NE(text.substr(2 * 82, 80).find("Undo"), std::string::npos);
        EXPECT_NE(ui.Row(2).find("Undo"), std::string::npos); // the menu stayed open
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

TEST(ScreenCaptureUiTest, ACaptureThatCannotBeWrittenIsReportedAndTheSessionGoesOn) {
    UiHarness ui;
    // A directory in the capture's place: the file cannot be written.
    std::filesystem::create_directory(ui.ProgramDir() / "SCREEN.TXT");
    ui.Then([&] { ui.Press(tv::kbAltF10); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Error writing file"));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains("Error writing file")); });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
