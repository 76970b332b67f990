/*
 * Tests TScrollBar value handling, keys, mouse and drawing, and how TScroller is coupled to its
 * bars. A fixture group holds a spy that records the broadcasts the bars send, plus a vertical and
 * a horizontal bar. Both bars are set to the range 0..100 with page step 10 and arrow step 1.
 * Mouse and drawing tests put a bar on the bench's desktop and read its value or its painted row
 * after the queued input is pumped. The scroller tests check that limits become bar ranges and
 * that bar values become the scroller's Delta.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/controls/scroll_bar.hpp"
#include "tv/controls/scroller.hpp"
#include "tv/views/group.hpp"
#include "tv/windows/window.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

// Records the scroll bar broadcasts that reach the group.
class BroadcastSpy : public TView {
public:
    // Opts into broadcasts through EventMask, so group broadcasts reach HandleEvent.
    BroadcastSpy() : TView(TRect(0, 0, 0, 0)) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast) commands.push_back(e.message.command);
    }
    std::vector<uint16_t> commands;
};

struct BarFixture {
    BarFixture() : group(TRect(0, 0, 30, 20)) {
        spy = group.Insert(std::make_unique<BroadcastSpy>());
        vertical = group.Insert(std::make_unique<TScrollBar>(TRect(10, 0, 11, 12)));
        horizontal = group.Insert(std::make_unique<TScrollBar>(TRect(0, 15, 12, 16)));
        // The arguments are value, minimum, maximum, page step and arrow step, as the clamping and
        // step tests below bear out.
        vertical->SetParams(0, 0, 100, 10, 1);
        horizontal->SetParams(0, 0, 100, 10, 1);
        // The setup calls can themselves broadcast, so the list is emptied before each test
        // starts.
        spy->commands.clear();
    }
    TGroup group;
    BroadcastSpy* spy;
    TScrollBar* vertical;
    TScrollBar* horizontal;
};

TEST(ScrollBarTest, SetParamsClampsAndTellsTheOwnerOfChanges) {
    BarFixture f;
    f.vertical->SetParams(150, 0, 100, 10, 1);
    // 150 is above the maximum of 100, so it is clamped to 100.
    EXPECT_EQ(f.vertical->Value, 100);
    EXPECT_EQ(f.spy->commands, (std::vector<uint16_t>{cmScrollBarChanged}));
    f.vertical->SetValue(100);
    // Setting the value the bar already has sends no further broadcast.
    EXPECT_EQ(f.spy->commands.size(), 1u);
    f.vertical->SetRange(20, 10); // max below min becomes min
    EXPECT_EQ(f.vertical->Max, 20);
    EXPECT_EQ(f.vertical->Value, 20);
    f.vertical->SetValue(-5);
    // A value below the minimum is raised to it.
    EXPECT_EQ(f.vertical->Value, 20);
}

struct BarKeyCase {
    const char* name;
    bool vertical;
    uint16_t key;
    int start;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const BarKeyCase& c) { return os << c.name; }

class ScrollBarKeysTest : public ::testing::TestWithParam<BarKeyCase> {};

TEST_P(ScrollBarKeysTest, KeysStepThroughTheRange) {
    const BarKeyCase& c = GetParam();
    BarFixture f;
    TScrollBar* bar = c.vertical ? f.vertical : f.horizontal;
    bar->SetValue(c.start);
    f.spy->commands.clear();
    TEvent e = TEvent::Key(c.key);
    // The key is handled directly, outside any event loop; the bar clears the event when it takes
    // the key.
    bar->HandleEvent(e);
    EXPECT_EQ(bar->Value, c.expected);
    EXPECT_EQ(e.what, evNothing);
    ASSERT_FALSE(f.spy->commands.empty());
    // Each handled key broadcasts cmScrollBarClicked first.
    EXPECT_EQ(f.spy->commands.front(), cmScrollBarClicked);
}

// The steps come from the fixture's 10 and 1. PgUp from 5 would reach -5, so it stops at 0. On the
// horizontal bar Ctrl-Left is a page step, from 50 to 40.
INSTANTIATE_TEST_SUITE_P(Keys, ScrollBarKeysTest,
                         ::testing::Values(BarKeyCase{"DownIsAnArrowStep", true, kbDown, 50, 51},
                                           BarKeyCase{"UpIsAnArrowStep", true, kbUp, 50, 49},
                                           BarKeyCase{"PageDownIsAPageStep", true, kbPgDn, 50, 60},
                                           BarKeyCase{"PageUpStopsAtTheMinimum", true, kbPgUp, 5, 0},
                                           BarKeyCase{"CtrlPageDownGoesToTheMaximum", true, kbCtrlPgDn, 5, 100},
                                           BarKeyCase{"CtrlPageUpGoesToTheMinimum", true, kbCtrlPgUp, 50, 0},
                                           BarKeyCase{"RightIsAnArrowStep", false, kbRight, 50, 51},
                                           BarKeyCase{"CtrlLeftIsAPageStep", false, kbCtrlLeft, 50, 40},
                                           BarKeyCase{"EndGoesToTheMaximum", false, kbEnd, 0, 100},
                                           BarKeyCase{"HomeGoesToTheMinimum", false, kbHome, 70, 0}),
                         [](const ::testing::TestParamInfo<BarKeyCase>& info) { return std::string(info.param.name); });

TEST(ScrollBarTest, AHorizontalBarIgnoresVerticalKeys) {
    BarFixture f;
    TEvent e = TEvent::Key(kbDown);
    f.horizontal->HandleEvent(e);
    // The key stays in the event for other views.
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(f.horizontal->Value, 0);
}

TEST(ScrollBarTest, MouseClicksOnArrowsPageAreasAndTheIndicator) {
    ControlBench bench;
    auto* bar = TProgram::DeskTop->Insert(std::make_unique<TScrollBar>(TRect(5, 2, 6, 14)));
    bar->SetParams(50, 0, 100, 10, 1);
    // A vertical bar of 12 rows: arrows at 0 and 11, the indicator in 1..10.
    const TPoint top = bar->MakeGlobal({0, 0});
    struct Click {
        int row;
        int expected;
    };
    // With value 50, page 10 and arrow 1: row 0 is the up arrow, 50 to 49; row 11 is the down
    // arrow, back to 50; row 1 is page area above the indicator, 50 to 40; row 10 lies below it,
    // 40 back to 50.
    for (const Click c : {Click{0, 49}, Click{11, 50}, Click{1, 40}, Click{10, 50}}) {
        bench.Click(top.x, top.y + c.row);
        bench.Pump();
        EXPECT_EQ(bar->Value, c.expected) << "row " << c.row;
    }
    // Dragging the indicator to the bottom row of the page area.
    bench.screen.PushMouse({top.x, top.y + 6}, mbLeftButton); // the indicator of 50
    bench.screen.PushMouse({top.x, top.y + 10}, mbLeftButton);
    bench.screen.PushMouse({top.x, top.y + 10}, 0);
    bench.Pump();
    // Releasing on the last row of the track puts the value at the maximum.
    EXPECT_EQ(bar->Value, 100);
}

TEST(ScrollBarTest, DrawsArrowsPageAreaAndIndicator) {
    ControlBench bench;
    auto* bar = TProgram::DeskTop->Insert(std::make_unique<TScrollBar>(TRect(2, 2, 12, 3)));
    // A range of 0..10 on ten columns leaves eight track cells between the two end arrows.
    bar->SetParams(0, 0, 10, 5, 1);
    const TPoint at = bar->MakeGlobal({0, 0});
    // At the minimum the indicator takes the first track cell.
    EXPECT_EQ(bench.Row(at.y).substr(static_cast<size_t>(at.x), 10), "\x11\xFE\xB1\xB1\xB1\xB1\xB1\xB1\xB1\x10");
    bar->SetValue(10);
    // At the maximum it takes the last track cell.
    EXPECT_EQ(bench.Row(at.y).substr(static_cast<size_t>(at.x), 10), "\x11\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xFE\x10");
    bar->SetRange(0, 0);
    // With an empty range no indicator is drawn, and the whole track uses one character.
    EXPECT_EQ(bench.Row(at.y).substr(static_cast<size_t>(at.x), 10), "\x11\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\x10");
}

TEST(ScrollerTest, FollowsItsScrollBarsAndLimits) {
    TGroup group(TRect(0, 0, 40, 20));
    auto* h = group.Insert(std::make_unique<TScrollBar>(TRect(0, 10, 10, 11)));
    auto* v = group.Insert(std::make_unique<TScrollBar>(TRect(10, 0, 11, 10)));
    auto* scroller = group.Insert(std::make_unique<TScroller>(TRect(0, 0, 10, 10), h, v));
    // Each bar's maximum is the limit minus the view's size: 100 - 10 = 90 and 50 - 10 = 40. The
    // page step is the height less one row.
    scroller->SetLimit(100, 50);
    EXPECT_EQ(h->Max, 90);
    EXPECT_EQ(v->Max, 40);
    EXPECT_EQ(v->PgStep, 9);
    v->SetValue(7);
    // Setting the vertical bar moves the scroller's Delta.y to match.
    EXPECT_EQ(scroller->Delta, (TPoint{0, 7}));
    scroller->ScrollTo(3, 45);
    // ScrollTo clamps y to the bar's maximum of 40.
    EXPECT_EQ(scroller->Delta, (TPoint{3, 40}));
    scroller->SetLimit(100, 5); // shrinking the limit pulls Delta back
    // A limit of 5 is less than the height of 10, so the range collapses to 0 and Delta.y goes
    // with it.
    EXPECT_EQ(scroller->Delta, (TPoint{3, 0}));
}

TEST(ScrollerTest, AWindowsStandardBarsScrollItByKeysAndWheel) {
    ControlBench bench;
    auto* window = TProgram::DeskTop->Insert(std::make_unique<TWindow>(TRect(0, 0, 30, 12), "Scroll", 1));
    TScrollBar* h = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
    // Standard bars lie on the window's frame: the vertical bar in its last column and the
    // horizontal bar on its bottom row, both inside the corners.
    EXPECT_EQ(v->GetBounds(), TRect(29, 1, 30, 11));
    EXPECT_EQ(h->GetBounds(), TRect(2, 11, 28, 12));
    auto* scroller = window->Insert(std::make_unique<TScroller>(TRect(1, 1, 29, 11), h, v));
    scroller->SetLimit(200, 100);
    // The window is selected on the desktop and the scroller is selected within it, so queued keys
    // reach the scroller first.
    window->Select();
    scroller->Select();
    // The arrow and page keys the scroller leaves reach the bars after it.
    bench.Keys({kbPgDn, kbDown, kbRight, kbCtrlRight});
    bench.Pump();
    // The interior is 28 by 10, so the page steps are 27 and 9: PgDn and Down give y = 10, and
    // Right and Ctrl-Right give x = 28.
    EXPECT_EQ(scroller->Delta, (TPoint{1 + 27, 9 + 1}));
    const TPoint inside = scroller->MakeGlobal({5, 5});
    // A wheel-down event with no button pressed.
    bench.screen.PushMouse(inside, 0, 0, mwDown);
    bench.Pump();
    // One wheel event moves the vertical bar by WheelSteps.
    EXPECT_EQ(scroller->Delta.y, 10 + TScrollBar::WheelSteps);
}

} // namespace
} // namespace tv::test
