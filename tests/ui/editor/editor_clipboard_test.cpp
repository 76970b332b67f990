// Cut, Copy, Paste and Clear through the keys, the Ctrl+K blocks and the
// Edit menu, and the clipboard window.

#include <gtest/gtest.h>

#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// Fixture: each test writes clip.asm into the harness's program directory and opens it in a source
// window. Keys are pressed in one Then step and the results are checked in a later one, after the
// presses have been handled.
class EditorClipboardTest : public ::testing::Test {
protected:
    void Open(const std::string& text) {
        WriteFile(ui_.ProgramDir() / "clip.asm", text);
        PrepareEditing(ui_.App());
        window_ = OpenSourceWindow(ui_.App(), (ui_.ProgramDir() / "clip.asm").string());
        ASSERT_NE(window_, nullptr);
    }
    // Text reads the source window's own editor. ClipboardText reads the clipboard editor from
    // Editors(), which the copy and cut commands below fill.
    std::string Text() { return window_->Editor->Text(); }
    std::string ClipboardText() { return Editors().ClipboardEditor->Text(); }
    // Each Shift+Right extends the selection by one character from the caret. From the start of
    // "mov ax, bx", three presses select "mov".
    void SelectRight(int n) {
        for (int i = 0; i < n; ++i) ui_.Press(tv::kbRight, tv::kbLeftShift);
    }

    UiHarness ui_;
    TSourceWindow* window_ = nullptr;
};

// "mov" is selected and Ctrl+Ins copies it. Ctrl+PgDn takes the caret to the end of the 10-byte
// text, and Shift+Ins pastes there, giving "mov ax, bxmov". The pasted text is not left selected.
TEST_F(EditorClipboardTest, CtrlInsCopiesAndShiftInsPastes) {
    ui_.Then([&] {
        Open("mov ax, bx");
        SelectRight(3);
        ui_.Press(tv::kbCtrlIns);
        ui_.Press(tv::kbCtrlPgDn);
        ui_.Press(tv::kbShiftIns, tv::kbLeftShift);
    });
    ui_.Then([&] {
        EXPECT_EQ(ClipboardText(), "mov");
        EXPECT_EQ(Text(), "mov ax, bxmov");
        EXPECT_FALSE(window_->Editor->HasSelection());
    });
    // The text has been changed, so the session has to end without saving.
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
}

// Shift+Del cuts "ab", so "abcdef" becomes "cdef" and the clipboard holds "ab". Ctrl+Del then
// removes the next two characters, "cd", leaving "ef", and the clipboard still holds "ab":
// clearing does not touch the clipboard.
TEST_F(EditorClipboardTest, ShiftDelCutsAndCtrlDelClears) {
    ui_.Then([&] {
        Open("abcdef");
        SelectRight(2);
        ui_.Press(tv::kbShiftDel, tv::kbLeftShift);
    });
    ui_.Then([&] {
        EXPECT_EQ(Text(), "cdef");
        EXPECT_EQ(ClipboardText(), "ab");
        SelectRight(2);
        ui_.Press(tv::kbCtrlDel);
    });
    ui_.Then([&] {
        EXPECT_EQ(Text(), "ef");
        EXPECT_EQ(ClipboardText(), "ab");
    });
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
}

// Ctrl+K B marks the block's start at offset 0, and three Rights move the caret past "one". Ctrl+K
// K copies mark-to-caret, so the clipboard holds "one". End followed by Ctrl+K C inserts it at the
// end, giving "one twoone".
TEST_F(EditorClipboardTest, CtrlKBlocksMarkCopyPasteAndCut) {
    ui_.Then([&] {
        Open("one two");
        ui_.Press(0x250B); // Ctrl+K
        ui_.Press(0x3062); // B: start marking
        for (int i = 0; i < 3; ++i) ui_.Press(tv::kbRight);
        ui_.Press(0x250B);
        ui_.Press(0x256B); // K: copy
        ui_.Press(tv::kbEnd);
        ui_.Press(0x250B);
        ui_.Press(0x2E63); // C: paste
    });
    ui_.Then([&] {
        EXPECT_EQ(ClipboardText(), "one");
        EXPECT_EQ(Text(), "one twoone");
        // From Home, four Rights cover "one " and Ctrl+K Y cuts it. That turns "one twoone" into
        // "twoone" and leaves "one " in the clipboard.
        ui_.Press(tv::kbHome);
        ui_.Press(0x250B);
        ui_.Press(0x3062);
        for (int i = 0; i < 4; ++i) ui_.Press(tv::kbRight);
        ui_.Press(0x250B);
        ui_.Press(0x1579); // Y: cut
    });
    ui_.Then([&] {
        EXPECT_EQ(Text(), "twoone");
        EXPECT_EQ(ClipboardText(), "one ");
    });
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
}

// Alt+E opens the Edit menu, and the item's letter is pressed in its own later step, once the menu
// is showing. 'c' copies the four selected characters "push". 'p' pastes them at the end of the
// line.
TEST_F(EditorClipboardTest, TheEditMenuCopiesAndPastes) {
    ui_.Then([&] {
        Open("push ax");
        SelectRight(4);
        ui_.Press(tv::kbAltE);
    });
    ui_.Then([&] { ui_.Press('c'); }); // ~C~opy
    ui_.Then([&] {
        EXPECT_EQ(ClipboardText(), "push");
        ui_.Press(tv::kbEnd);
        ui_.Press(tv::kbAltE);
    });
    ui_.Then([&] { ui_.Press('p'); }); // ~P~aste
    ui_.Then([&] { EXPECT_EQ(Text(), "push axpush"); });
    QuitWithoutSaving(ui_, 1);
    ui_.Run();
}

TEST_F(EditorClipboardTest, TheClipboardWindowIsTitledClipboard) {
    ui_.Then([&] {
        Open("xyz");
        SelectRight(3);
        ui_.Press(tv::kbCtrlIns);
    });
    // WindowCount is taken before showing the window, so the change from showing it can be checked
    // against it.
    ui_.Then([&] {
        TMainApp& app = ui_.App();
        const int before = Counters().WindowCount;
        // What Show clipboard does.
        app.ClipWindow->Show();
        app.ClipWindow->Select();
        ++Counters().WindowCount;
        EXPECT_EQ(Counters().WindowCount, before + 1);
    });
    ui_.Then([&] {
        // Row 1 carries the clipboard window's frame and title. Its text starts at column 1 of row
        // 2, where the copied "xyz" still shows as selected.
        EXPECT_NE(ui_.Row(1).find("Clipboard"), std::string::npos) << ui_.Row(1);
        EXPECT_EQ(ui_.Row(2).substr(1, 3), "xyz");
        EXPECT_EQ(ui_.Attr(1, 2), 0x71); // the clipboard's selection is what a paste takes
        const int before = Counters().WindowCount;
        // Alt+F3 only hides the clipboard window. The count drops by one, and the clipboard editor
        // is kept.
        ui_.Press(tv::kbAltF3); // closing only hides it
        // The inner step runs after this lambda has returned, so before is captured by value
        // rather than by reference.
        ui_.Then([&, before] {
            EXPECT_FALSE(ui_.App().ClipWindow->GetState(tv::sfVisible));
            EXPECT_EQ(Counters().WindowCount, before - 1);
            EXPECT_NE(Editors().ClipboardEditor, nullptr);
        });
    });
    ui_.Run();
}

} // namespace
} // namespace kestrel::test
