/*
 * Drives the main application's desktop commands through posted command events and key presses. It
 * checks the shared window counters, which commands are enabled, the reopen menu and the primary
 * file item. Steps queued with Then run one after another, so each step sees the effect of the
 * command posted by the one before. Tests that call Finish then read the settings file to check
 * what the application saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// Posting puts the command on the application's event queue instead of running it here, so it is
// handled before the next step.
void Command(uint16_t cmd) { tv::TProgram::Application->PutEvent(tv::TEvent::Command(cmd)); }

// Reads the shared command set that TView keeps, the same state the menus and status line use.
bool Enabled(uint16_t cmd) { return tv::TView::CommandEnabled(cmd); }

TEST(DesktopCommandsTest, WindowCountersFollowOpenCloseAllAndShowClipboard) {
    UiHarness ui;
    ui.Then([&] {
        EXPECT_EQ(Counters().WindowCount, 1); // the hidden clipboard window
        EXPECT_EQ(Counters().SourceWindowCount, 1);
        EXPECT_FALSE(Enabled(tv::cmTile));
        EXPECT_FALSE(Enabled(tv::cmSaveAll));
        Command(cmBlankFile);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Untitled"));
        EXPECT_TRUE(Enabled(tv::cmTile));
        EXPECT_TRUE(Enabled(tv::cmCascade));
        EXPECT_TRUE(Enabled(tv::cmCloseAll));
        EXPECT_TRUE(Enabled(tv::cmSaveAll));
        EXPECT_TRUE(Enabled(tv::cmSave));
        Command(tv::cmCloseAll);
    });
    ui.Then([&] {
        // Close all also "closes" the hidden clipboard window once more.
        EXPECT_EQ(Counters().WindowCount, 0);
        EXPECT_FALSE(ui.ScreenContains("Untitled"));
        Command(cmBlankFile);
    });
    ui.Then([&] {
        // One editor gives a count of 1 and keeps Tile disabled; the second one, opened next,
        // enables it.
        EXPECT_EQ(Counters().WindowCount, 1);
        EXPECT_FALSE(Enabled(tv::cmTile));
        Command(cmBlankFile);
    });
    ui.Then([&] {
        EXPECT_TRUE(Enabled(tv::cmTile));
        Command(cmShowClipboard);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Clipboard"));
        // Two editors and the shown clipboard give 3.
        EXPECT_EQ(Counters().WindowCount, 3);
        // The clipboard is current: no saving or assembling it.
        EXPECT_FALSE(Enabled(tv::cmSave));
        EXPECT_FALSE(Enabled(cmAssemble));
        EXPECT_TRUE(Enabled(tv::cmPaste));
    });
    ui.Run();
}

TEST(DesktopCommandsTest, ShowClipboardTwiceThenCloseLeavesTheCountOneHigher) {
    UiHarness ui;
    ui.Then([&] { Command(cmShowClipboard); });
    ui.Then([&] { Command(cmShowClipboard); });
    ui.Then([&] {
        // Showing the clipboard twice raises the count twice, to 3, while only one clipboard
        // window shows. Closing it lowers the count by one, so 2 remains and Tile stays enabled.
        EXPECT_EQ(Counters().WindowCount, 3);
        ui.Press(tv::kbAltF3);
    });
    ui.Then([&] {
        EXPECT_EQ(Counters().WindowCount, 2);
        EXPECT_FALSE(ui.ScreenContains("Clipboard"));
        EXPECT_TRUE(Enabled(tv::cmTile));
    });
    ui.Run();
}

TEST(DesktopCommandsTest, ReopenOfAnEmptySlotSaysSo) {
    UiHarness ui;
    // Slot 3 of a fresh reopen list holds no file.
    ui.Then([&] { Command(cmReopenFile3); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Unable to reopen file."));
        ui.Press(tv::kbEnter);
    });
    ui.Run();
}

TEST(DesktopCommandsTest, ClosedFilesFillTheReopenMenuMostRecentFirst) {
    UiHarness ui;
    const auto a = ui.ProgramDir() / "a.asm";
    const auto b = ui.ProgramDir() / "b.asm";
    std::ofstream(a) << "ret\n";
    std::ofstream(b) << "ret\n";
    // The files are written before Start, so they exist when the steps open them.
    ui.Start();
    ui.Then([&] { ui.App().OpenEditor(a.string()); });
    // Closing an editor with Alt+F3 adds its file to the reopen list.
    ui.Then([&] { ui.Press(tv::kbAltF3); });
    ui.Then([&] { ui.App().OpenEditor(b.string()); });
    ui.Then([&] { ui.Press(tv::kbAltF3); });
    ui.Then([&] {
        ASSERT_NE(ui.App().ReopenMenu, nullptr);
        const tv::TMenuItem* first = ui.App().ReopenMenu->Items.get();
        ASSERT_NE(first, nullptr);
        // b.asm, closed last, heads the list, with a.asm after it.
        EXPECT_NE(first->Name.find("b.asm"), std::string::npos);
        ASSERT_NE(first->Next, nullptr);
        EXPECT_NE(first->Next->Name.find("a.asm"), std::string::npos);
        // Item 2 is a.asm, so it is the file the new current window must hold.
        Command(cmReopenFile2);
    });
    ui.Then([&] {
        auto* w = dynamic_cast<TSourceWindow*>(tv::TProgram::DeskTop->Current);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Editor->FileName, a.string());
    });
    ui.Run();
    ui.Finish();
    // After Finish, the most recently closed file is saved as FILE_1.
    EXPECT_NE(ui.IniText().find("FILE_1=" + b.string()), std::string::npos);
}

TEST(DesktopCommandsTest, PrimaryFileLabelAndClear) {
    UiHarness ui(80, 25, "[ASSEMBLER]\r\nPRIMARY_FILE=/src/Main.asm\r\n");
    ui.Then([&] {
        // The menu item shows only the file name from the stored path.
        EXPECT_EQ(ui.App().PrimaryFileItem->Param, "Main.asm");
        EXPECT_TRUE(Enabled(cmBuild));
        Command(cmClearPrimaryFile);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.App().PrimaryFileItem->Param.empty());
        EXPECT_FALSE(Enabled(cmBuild));
    });
    ui.Run();
    ui.Finish();
    // Clearing writes the key with an empty value instead of dropping it.
    EXPECT_NE(ui.IniText().find("PRIMARY_FILE=\r\n"), std::string::npos);
}

} // namespace
} // namespace kestrel::test

namespace kestrel::test {
namespace {

// The column of text in a row of the screen, or npos.
size_t ColumnOf(UiHarness& ui, int y, std::string_view text) { return ui.Row(y).find(text); }

TEST(DesktopCommandsTest, ATildeInAFileNameShowsLiterallyInReopenAndPrimaryFile) {
    // Both the reopened file and the primary file have a tilde in their names, the character menus
    // use to mark a hot key.
    UiHarness ui(80, 25, "[ASSEMBLER]\r\nPRIMARY_FILE=/src/m~n.asm\r\n");
    const auto file = ui.ProgramDir() / "a~b.asm";
    std::ofstream(file) << "ret\n";
    ui.Start();
    ui.Then([&] { ui.App().OpenEditor(file.string()); });
    ui.Then([&] { ui.Press(tv::kbAltF3); });
    ui.Then([&] { ui.Press(tv::kbAltF); });
    ui.Then([&] { ui.Press('r'); });
    ui.Then([&] {
        int row = -1;
        for (int y = 0; y < 25 && row < 0; ++y)
            if (ColumnOf(ui, y, "a~b.asm") != std::string::npos) row = y;
        ASSERT_GE(row, 0) << ui.Screen().ScreenText();
        // Only the item's number is in the hot-key colour.
        const auto x = static_cast<int>(ColumnOf(ui, row, "a~b.asm"));
        const int digit = static_cast<int>(ColumnOf(ui, row, "1."));
        EXPECT_NE(ui.Attr(digit, row), ui.Attr(x + 2, row));
        EXPECT_EQ(ui.Attr(x, row), ui.Attr(x + 2, row));
        // The letter after the '~' is no hot key: 'b' does not reopen the file.
        ui.Press('b');
    });
    ui.Then([&] {
        // No editor opened, so the file's text "ret" is not on screen.
        EXPECT_FALSE(ui.ScreenContains("ret")) << ui.Screen().ScreenText();
        // Esc is pressed three times before Alt+A, after which the primary file name must show
        // with its tilde intact.
        ui.Press(tv::kbEsc);
        ui.Press(tv::kbEsc);
        ui.Press(tv::kbEsc);
        ui.Press(tv::kbAltA);
    });
    ui.Then([&] { EXPECT_TRUE(ui.ScreenContains("m~n.asm")) << ui.Screen().ScreenText(); });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
