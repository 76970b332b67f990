// The mouse in a source window: a click places the caret, a drag selects, a
// drag held below the window scrolls, a double click selects whole lines.

#include <gtest/gtest.h>

#include <chrono>

#include "tv/app/event_queue.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

class EditorMouseTest : public ::testing::Test {
protected:
    // Opens a window on a file of n numbered lines.
    void Open(int n) {
        WriteFile(ui_.ProgramDir() / "lines.asm", Lines(n));
        PrepareEditing(ui_.App());
        window_ = OpenSourceWindow(ui_.App(), (ui_.ProgramDir() / "lines.asm").string());
        ASSERT_NE(window_, nullptr);
    }
    TTextEditor& Editor() { return *window_->Editor; }
    void Mouse(int x, int y, bool down) { ui_.Screen().PushMouse({x, y}, down ? tv::mbLeftButton : 0); }

    UiHarness ui_;
    TSourceWindow* window_ = nullptr;
};

TEST_F(EditorMouseTest, TheWheelScrollsTheViewAndLeavesTheCaret) {
    ui_.Then([&] {
        Open(100);
        ui_.Screen().PushMouse({20, 10}, 0, 0, tv::mwDown);
        ui_.Screen().PushMouse({20, 10}, 0, 0, tv::mwDown);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().ScrollOfs.y, 6);
        EXPECT_EQ(Editor().CaretOfs, 0u);
        ui_.Screen().PushMouse({20, 10}, 0, 0, tv::mwUp);
    });
    ui_.Then([&] { EXPECT_EQ(Editor().ScrollOfs.y, 3); });
    ui_.Run();
}

TEST_F(EditorMouseTest, AClickPlacesTheCaret) {
    ui_.Then([&] {
        Open(10);
        ui_.Click(kTextLeft + 3, kTextTop + 2);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().CaretPos, (tv::TPoint{3, 2}));
        EXPECT_FALSE(Editor().HasSelection());
        // Beyond the line's end the caret stops at the end.
        ui_.Click(kTextLeft + 40, kTextTop + 1);
    });
    ui_.Then([&] { EXPECT_EQ(Editor().CaretPos, (tv::TPoint{6, 1})); });
    ui_.Run();
}

TEST_F(EditorMouseTest, ADragSelects) {
    ui_.Then([&] {
        Open(10);
        Mouse(kTextLeft + 1, kTextTop, true);
        Mouse(kTextLeft + 4, kTextTop + 1, true);
        Mouse(kTextLeft + 4, kTextTop + 1, false);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().SelBegin, 1);
        EXPECT_EQ(Editor().SelEnd, 8 + 4);
        EXPECT_EQ(Editor().CaretOfs, 12);
        EXPECT_EQ(ui_.Attr(kTextLeft + 1, kTextTop), 0x71);
        EXPECT_EQ(ui_.Attr(kTextLeft, kTextTop), 0x1E);
    });
    ui_.Run();
}

TEST_F(EditorMouseTest, ShiftClickExtendsTheSelection) {
    ui_.Then([&] {
        Open(10);
        ui_.Click(kTextLeft + 2, kTextTop);
    });
    ui_.Then([&] {
        ui_.Screen().PushMouse({kTextLeft + 2, kTextTop + 1}, tv::mbLeftButton, tv::kbLeftShift);
        ui_.Screen().PushMouse({kTextLeft + 2, kTextTop + 1}, 0, tv::kbLeftShift);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().SelBegin, 2);
        EXPECT_EQ(Editor().SelEnd, 10);
    });
    ui_.Run();
}

TEST_F(EditorMouseTest, ADoubleClickSelectsTheLineWithItsBreak) {
    ui_.Then([&] {
        Open(10);
        ui_.Click(kTextLeft + 2, kTextTop + 1, true);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().SelBegin, 8);
        EXPECT_EQ(Editor().SelEnd, 16);
        EXPECT_EQ(ui_.Attr(kTextLeft + 50, kTextTop + 1), 0x71);
        EXPECT_EQ(ui_.Attr(kTextLeft, kTextTop + 2), 0x1E);
    });
    ui_.Run();
}

TEST_F(EditorMouseTest, HoldingTheButtonBelowTheWindowScrolls) {
    using namespace std::chrono_literals;
    std::chrono::milliseconds now{1'000'000};
    ui_.Then([&] {
        Open(60);
        ui_.App().Events().SetClock([&] { return now; });
        Mouse(kTextLeft, kTextTop + 5, true);
        Mouse(kTextLeft, kBottomFrameRow + 1, true); // below the text, held still
    });
    // Each step lets time pass: the held button repeats.
    for (int i = 0; i < 3; ++i) ui_.Then([&] { now += 500ms; });
    ui_.Then([&] {
        EXPECT_EQ(Editor().ScrollOfs.y, 3);
        Mouse(kTextLeft, kBottomFrameRow + 1, false);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().SelBegin, 5 * 8);
        // The caret follows the mouse to the last visible line.
        EXPECT_EQ(Editor().CaretPos.y, 3 + 18);
        EXPECT_EQ(ui_.Row(kTextTop).substr(kTextLeft, 7), "line 4 ");
    });
    ui_.Run();
}

TEST_F(EditorMouseTest, TheVerticalScrollBarScrollsTheText) {
    ui_.Then([&] {
        Open(60);
        // The bar's down arrow is on the right frame column, above the bottom corner.
        ui_.Click(78, kBottomFrameRow - 1);
    });
    ui_.Then([&] {
        EXPECT_EQ(Editor().ScrollOfs.y, 1);
        EXPECT_EQ(ui_.Row(kTextTop).substr(kTextLeft, 7), "line 2 ");
    });
    ui_.Run();
}

} // namespace
} // namespace kestrel::test
