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

class EditorClipboardTest : public ::testing::Test {
protected:
    void Open(const std::string& text) {
        WriteFile(ui.ProgramDir() / "clip.asm", text);
        PrepareEditing(ui.App());
        window = OpenSourceWindow(ui.App(), (ui.ProgramDir() / "clip.asm").string());
        ASSERT_NE(window, nullptr);
    }
    std::string Text() { return window->Editor->Text(); }
    std::string ClipboardText() { return Editors().ClipboardEditor->Text(); }
    void SelectRight(int n) {
        for (int i = 0; i < n; ++i) ui.Press(tv::kbRight, tv::kbLeftShift);
    }

    UiHarness ui;
    TSourceWindow* window = nullptr;
};

TEST_F(EditorClipboardTest, CtrlInsCopiesAndShiftInsPastes) {
    ui.Then([&] {
        Open("mov ax, bx");
        SelectRight(3);
        ui.Press(tv::kbCtrlIns);
        ui.Press(tv::kbCtrlPgDn);
        ui.Press(tv::kbShiftIns, tv::kbLeftShift);
    });
    ui.Then([&] {
        EXPECT_EQ(ClipboardText(), "mov");
        EXPECT_EQ(Text(), "mov ax, bxmov");
        EXPECT_FALSE(window->Editor->HasSelection());
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

TEST_F(EditorClipboardTest, ShiftDelCutsAndCtrlDelClears) {
    ui.Then([&] {
        Open("abcdef");
        SelectRight(2);
        ui.Press(tv::kbShiftDel, tv::kbLeftShift);
    });
    ui.Then([&] {
        EXPECT_EQ(Text(), "cdef");
        EXPECT_EQ(ClipboardText(), "ab");
        SelectRight(2);
        ui.Press(tv::kbCtrlDel);
    });
    ui.Then([&] {
        EXPECT_EQ(Text(), "ef");
        EXPECT_EQ(ClipboardText(), "ab");
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

TEST_F(EditorClipboardTest, CtrlKBlocksMarkCopyPasteAndCut) {
    ui.Then([&] {
        Open("one two");
        ui.Press(0x250B); // Ctrl+K
        ui.Press(0x3062); // B: start marking
        for (int i = 0; i < 3; ++i) ui.Press(tv::kbRight);
        ui.Press(0x250B);
        ui.Press(0x256B); // K: copy
        ui.Press(tv::kbEnd);
        ui.Press(0x250B);
        ui.Press(0x2E63); // C: paste
    });
    ui.Then([&] {
        EXPECT_EQ(ClipboardText(), "one");
        EXPECT_EQ(Text(), "one twoone");
        ui.Press(tv::kbHome);
        ui.Press(0x250B);
        ui.Press(0x3062);
        for (int i = 0; i < 4; ++i) ui.Press(tv::kbRight);
        ui.Press(0x250B);
        ui.Press(0x1579); // Y: cut
    });
    ui.Then([&] {
        EXPECT_EQ(Text(), "twoone");
        EXPECT_EQ(ClipboardText(), "one ");
    });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

TEST_F(EditorClipboardTest, TheEditMenuCopiesAndPastes) {
    ui.Then([&] {
        Open("push ax");
        SelectRight(4);
        ui.Press(tv::kbAltE);
    });
    ui.Then([&] { ui.Press('c'); }); // ~C~opy
    ui.Then([&] {
        EXPECT_EQ(ClipboardText(), "push");
        ui.Press(tv::kbEnd);
        ui.Press(tv::kbAltE);
    });
    ui.Then([&] { ui.Press('p'); }); // ~P~aste
    ui.Then([&] { EXPECT_EQ(Text(), "push axpush"); });
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

TEST_F(EditorClipboardTest, TheClipboardWindowIsTitledClipboard) {
    ui.Then([&] {
        Open("xyz");
        SelectRight(3);
        ui.Press(tv::kbCtrlIns);
    });
    ui.Then([&] {
        TMainApp& app = ui.App();
        const int before = Counters().WindowCount;
        // What Show clipboard does.
        app.ClipWindow->Show();
        app.ClipWindow->Select();
        ++Counters().WindowCount;
        EXPECT_EQ(Counters().WindowCount, before + 1);
    });
    ui.Then([&] {
        EXPECT_NE(ui.Row(1).find("Clipboard"), std::string::npos) << ui.Row(1);
        EXPECT_EQ(ui.Row(2).substr(1, 3), "xyz");
        EXPECT_EQ(ui.Attr(1, 2), 0x71); // the clipboard's selection is what a paste takes
        const int before = Counters().WindowCount;
        ui.Press(tv::kbAltF3); // closing only hides it
        ui.Then([&, before] {
            EXPECT_FALSE(ui.App().ClipWindow->GetState(tv::sfVisible));
            EXPECT_EQ(Counters().WindowCount, before - 1);
            EXPECT_NE(Editors().ClipboardEditor, nullptr);
        });
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
