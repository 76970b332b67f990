// Typing into a source window on the headless screen: what the screen shows,
// its colours, the indicator, and the line-length message.

#include <gtest/gtest.h>

#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// Attributes for unhighlighted text and for selected text, which the selection test expects in
// place of the syntax colours.
constexpr uint8_t kNormal = 0x1E;
constexpr uint8_t kSelected = 0x71;

// The leading tab is displayed as eight blanks, so "mov" begins at kTextLeft + 8 and the other
// columns are counted from there.
TEST(EditorTypingTest, ASourceShowsColouredAsItIsRead) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "prog.asm",
              "\tmov ax, [bx+si] ; copy\r\n[section .text]\r\n%define X 1\r\njnz done\r\ndb 'a;b'\r\n");
    ui.Then([&] {
        PrepareEditing(ui.App());
        ASSERT_NE(OpenSourceWindow(ui.App(), (ui.ProgramDir() / "prog.asm").string()), nullptr);
    });
    ui.Then([&] {
        const int row = kTextTop;
        EXPECT_EQ(ui.Row(row).substr(kTextLeft, 30), "        mov ax, [bx+si] ; copy");
        const int mov = kTextLeft + 8;
        EXPECT_EQ(ui.Attr(mov, row), 0x1F);        // instruction
        EXPECT_EQ(ui.Attr(mov + 3, row), 0x1F);    // and the blank after it
        EXPECT_EQ(ui.Attr(mov + 4, row), 0x1A);    // ax
        EXPECT_EQ(ui.Attr(mov + 6, row), kNormal); // ,
        EXPECT_EQ(ui.Attr(mov + 9, row), 0x1A);    // bx
        EXPECT_EQ(ui.Attr(mov + 16, row), 0x17);   // ; and the rest of the row
        EXPECT_EQ(ui.Attr(kTextLeft + 60, row), 0x17);
        EXPECT_EQ(ui.Attr(kTextLeft, row + 1), 0x1B); // [section .text]
        EXPECT_EQ(ui.Attr(kTextLeft + 14, row + 1), 0x1B);
        EXPECT_EQ(ui.Attr(kTextLeft, row + 2), 0x13); // %define
        EXPECT_EQ(ui.Attr(kTextLeft + 8, row + 2), kNormal);
        EXPECT_EQ(ui.Attr(kTextLeft, row + 3), 0x1C);     // jnz
        EXPECT_EQ(ui.Attr(kTextLeft + 3, row + 4), 0x1D); // the quote
        EXPECT_EQ(ui.Attr(kTextLeft + 5, row + 4), 0x17); // ; inside the quotes starts the comment
        // The indicator: position with the colon in its ninth cell, auto-indent on.
        EXPECT_EQ(ui.Row(kBottomFrameRow).substr(3, 12), "I\xCD\xCD\xCD\xCD\xCD 1:1 \xCD");
    });
    ui.Run();
}

TEST(EditorTypingTest, TypedCharactersAppearAndMarkTheTextModified) {
    UiHarness ui;
    ui.Then([&] {
        PrepareEditing(ui.App());
        ASSERT_NE(OpenSourceWindow(ui.App(), ""), nullptr);
        ui.Type("mov ax, 1");
    });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(kTextTop).substr(kTextLeft, 10), "mov ax, 1 ");
        EXPECT_EQ(ui.Attr(kTextLeft, kTextTop), 0x1F);
        EXPECT_EQ(ui.Row(kBottomFrameRow).substr(3, 12), "IM\xCD\xCD\xCD\xCD 1:10 ");
        EXPECT_EQ(ui.Screen().Cursor().where, (tv::TPoint{kTextLeft + 9, kTextTop}));
        ui.Press(tv::kbEnter);
        ui.Type("int 21h");
    });
    // After Enter and "int 21h" the indicator reads "2:8". Undo then removes that typing, and the
    // second row shows only blanks.
    ui.Then([&] {
        EXPECT_EQ(ui.Row(kTextTop + 1).substr(kTextLeft, 8), "int 21h ");
        EXPECT_EQ(ui.Row(kBottomFrameRow).substr(3, 12), "IM\xCD\xCD\xCD\xCD 2:8 \xCD");
        // Alt+Backspace is the Edit menu's Undo: the typing since the caret last moved goes.
        ui.Press(tv::kbAltBack);
    });
    ui.Then([&] { EXPECT_EQ(ui.Row(kTextTop + 1).substr(kTextLeft, 8), "        "); });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// long.asm has a single 253-byte line. Typing 'b' at its end would make 254 bytes, so an Error box
// says "Line too long." and the text stays at 253 bytes and unmodified.
TEST(EditorTypingTest, ALineOf253BytesSaysLineTooLong) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "long.asm", std::string(253, 'a'));
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        PrepareEditing(ui.App());
        w = OpenSourceWindow(ui.App(), (ui.ProgramDir() / "long.asm").string());
        ASSERT_NE(w, nullptr);
        ui.Press(tv::kbEnd);
        ui.Type("b");
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Line too long."));
        EXPECT_TRUE(ui.ScreenContains("Error"));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Line too long."));
        EXPECT_EQ(w->Editor->TextLen, 253);
        EXPECT_FALSE(w->Editor->Modified);
    });
    ui.Run();
}

// Ten Rights pass "  mov ax, " (2 blanks plus 8 characters), stopping before "bx". Enter leaves "
// mov ax," with its blank dropped. The new line takes the two-blank indent, and "bx" loses its
// three trailing blanks.
TEST(EditorTypingTest, EnterInTheMiddleLeavesBothHalvesWithoutTrailingBlanks) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "split.asm", "  mov ax, bx   \r\n");
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        PrepareEditing(ui.App());
        w = OpenSourceWindow(ui.App(), (ui.ProgramDir() / "split.asm").string());
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < 10; ++i) ui.Press(tv::kbRight);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_EQ(w->Editor->Text(), "  mov ax,\r\n  bx\r\n");
        EXPECT_EQ(ui.Row(kTextTop).substr(kTextLeft, 12), "  mov ax,   ");
        EXPECT_EQ(ui.Screen().Cursor().where, (tv::TPoint{kTextLeft + 2, kTextTop + 1}));
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// The first Tab, on an empty line, inserts four blanks, taking the caret to column 4. After "x"
// the caret is at 5, and the next Tab inserts blanks up to column 9. Blanks are stored, not tab
// bytes.
TEST(EditorTypingTest, TabFollowsTheRuler) {
    UiHarness ui;
    TSourceWindow* w = nullptr;
    ui.Then([&] {
        PrepareEditing(ui.App());
        w = OpenSourceWindow(ui.App(), "");
        ui.Press(tv::kbTab);
        ui.Type("x");
        ui.Press(tv::kbTab);
    });
    ui.Then([&] {
        EXPECT_EQ(w->Editor->Text(), "    x    ");
        EXPECT_EQ(ui.Screen().Cursor().where, (tv::TPoint{kTextLeft + 9, kTextTop}));
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

TEST(EditorTypingTest, ShiftWithCursorKeysSelects) {
    UiHarness ui;
    WriteFile(ui.ProgramDir() / "sel.asm", "mov ax, bx\r\nret\r\n");
    ui.Then([&] {
        PrepareEditing(ui.App());
        OpenSourceWindow(ui.App(), (ui.ProgramDir() / "sel.asm").string());
        for (int i = 0; i < 3; ++i) ui.Press(tv::kbRight, tv::kbLeftShift);
        ui.Press(tv::kbDown, tv::kbLeftShift);
    });
    ui.Then([&] {
        // The selection shows in its plain colour above the syntax colours.
        for (int x = 0; x < 10; ++x) EXPECT_EQ(ui.Attr(kTextLeft + x, kTextTop), kSelected) << x;
        EXPECT_EQ(ui.Attr(kTextLeft + 30, kTextTop), kSelected); // the line break is selected
        EXPECT_EQ(ui.Attr(kTextLeft + 2, kTextTop + 1), kSelected);
        EXPECT_EQ(ui.Attr(kTextLeft + 3, kTextTop + 1), 0x1F); // ret's blank, not selected
        EXPECT_EQ(ui.Attr(kTextLeft + 4, kTextTop + 1), kNormal);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
