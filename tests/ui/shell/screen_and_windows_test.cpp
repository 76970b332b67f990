/*
 * Checks how the application fits its screen, driven through the harness's terminal. It covers
 * larger and resized terminals, tall mode, clamped settings, and the formats the status views
 * switch between on double-clicks. It also covers tiling, cascading, moving, zooming and closing
 * windows by key and mouse. Tests that insert windows with AddWindow call Start first so the app
 * exists, then queue steps with Then and run them with Run. Window bounds are checked against the
 * desktop, which leaves out the menu bar row and the status row: 80 × 23 on an 80 × 25 screen.
 */
#include <gtest/gtest.h>

#include "sys/heap_budget.hpp"

#include <memory>

#include "editor/editor_globals.hpp"
#include "shell/clock_view.hpp"
#include "shell/main_app.hpp"
#include "shell/memory_gauge.hpp"
#include "tv/app/desktop.hpp"
#include "tv/dialogs/dialog.hpp"
#include "tv/keys.hpp"
#include "tv/windows/window.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

tv::TWindow* AddWindow(TMainApp& app, tv::TRect r, const char* title, int number = 0) {
    // Hands the window to InsertWindow and returns the pointer it gives back, which tests assert
    // is non-null. ofTileable is set so that Tile arranges the window.
    auto w = std::make_unique<tv::TWindow>(r, title, number);
    w->Options |= tv::ofTileable;
    return app.InsertWindow(std::move(w));
}

TEST(ScreenSizeTest, LargerTerminalIsUsedWhole) {
    // At 132 × 43 the clock's ten columns start at 122, so the colon after "  hh" lands at 126.
    // Row 42 is the status line, and column 131 of row 41 is the desktop's bottom-right cell,
    // drawn in the desktop pattern.
    UiHarness ui(132, 43);
    ui.Then([&] {
        EXPECT_NE(ui.Row(0).find("  File  Edit"), std::string::npos);
        EXPECT_EQ(ui.Row(0).substr(126, 1), ":"); // clock in the rightmost ten columns
        EXPECT_NE(ui.Row(42).find("F1 Help"), std::string::npos);
        EXPECT_EQ(static_cast<unsigned char>(ui.Row(41)[131]), 0xB0);
    });
    ui.Run();
}

// Nothing but the clock changes by itself: without it the program sleeps
// until input comes.
TEST(IdleWaitTest, SleepsUntilTheClocksNextSecondOrForEver) {
    UiHarness ui(80, 25);
    ui.Then([&] {
        // 1010 ms allows one second to the clock's next tick plus a little slack. With the clock
        // hidden, -1 means there is no timeout, and Show brings the clock back for the rest of the
        // run.
        const int wait = ui.App().IdleWaitMs();
        EXPECT_GT(wait, 0);
        EXPECT_LE(wait, 1010);
        ui.App().ClockView->Hide();
        EXPECT_EQ(ui.App().IdleWaitMs(), -1);
        ui.App().ClockView->Show();
    });
    ui.Run();
}

TEST(ScreenSizeTest, ResizeWhileRunningRedrawsEverything) {
    UiHarness ui(80, 25);
    // The terminal's new size is seen by the app in the next step.
    ui.Then([&] { ui.Screen().SetSize(100, 30); });
    ui.Then([&] {
        EXPECT_EQ(ui.App().Size, (tv::TPoint{100, 30}));
        // The clock starts at 100 − 10 = 90, so its first colon is at 94. The gauge starts at 91 =
        // 100 − 9, so its nine columns end at the right edge of row 29.
        EXPECT_EQ(ui.Row(0).substr(94, 1), ":");
        EXPECT_NE(ui.Row(29).find("F1 Help"), std::string::npos);
        // The gauge follows the bottom-right corner.
        EXPECT_EQ(ui.App().MemoryGauge->Origin, (tv::TPoint{91, 29}));
        EXPECT_EQ(ui.App().ClockView->Origin, (tv::TPoint{90, 0}));
        ui.Screen().SetSize(60, 20);
    });
    ui.Then([&] {
        EXPECT_NE(ui.Row(19).find("F1 Help"), std::string::npos);
        EXPECT_EQ(ui.App().ClockView->Origin, (tv::TPoint{50, 0}));
    });
    ui.Run();
}

TEST(ScreenSizeTest, ShrinkingAndGrowingBackKeepsWindowsAndGaugeWhole) {
    UiHarness ui(100, 30);
    ui.Start();
    std::vector<tv::TWindow*> windows;
    for (const char* title : {"A", "B", "C", "D"}) {
        windows.push_back(AddWindow(ui.App(), {0, 0, 30, 10}, title));
        ASSERT_NE(windows.back(), nullptr);
    }
    ui.Then([&] { ui.App().Tile(); });
    // Narrower than four windows of the minimum size side by side.
    ui.Then([&] { ui.Screen().SetSize(40, 15); });
    ui.Then([&] { ui.Screen().SetSize(4, 3); });
    ui.Then([&] { ui.Screen().SetSize(100, 30); });
    ui.Then([&] {
        const tv::TPoint desk = ui.App().DeskTop->Size;
        for (tv::TWindow* w : windows) {
            const tv::TRect r = w->GetBounds();
            EXPECT_GE(r.a.x, 0) << w->Title;
            EXPECT_GE(r.a.y, 0) << w->Title;
            EXPECT_LE(r.b.x, desk.x) << w->Title;
            EXPECT_LE(r.b.y, desk.y) << w->Title;
        }
        EXPECT_EQ(ui.App().MemoryGauge->GetBounds(), (tv::TRect{91, 29, 100, 30}));
        EXPECT_NE(ui.Row(29).substr(91).find_first_not_of(' '), std::string::npos);
    });
    ui.Run();
}

TEST(ScreenSizeTest, ADialogKeepsItsSizeThroughASmallScreen) {
    UiHarness ui(100, 30);
    ui.Start();
    tv::TDialog* dialog =
        ui.App().DeskTop->Insert(std::make_unique<tv::TDialog>(tv::TRect{20, 4, 70, 24}, "Open file"));
    ui.Then([&] { ui.Screen().SetSize(40, 12); });
    ui.Then([&] { ui.Screen().SetSize(100, 30); });
    ui.Then([&] {
        EXPECT_EQ(dialog->Size, (tv::TPoint{50, 20}));
        EXPECT_LE(dialog->GetBounds().b.x, ui.App().DeskTop->Size.x);
        EXPECT_LE(dialog->GetBounds().b.y, ui.App().DeskTop->Size.y);
    });
    ui.Run();
}

TEST(ScreenSizeTest, TallModeNarrowsShadowsAndMovesTheClock) {
    UiHarness ui(80, 25);
    ui.Start();
    EXPECT_EQ(tv::TView::ShadowSize.x, 2);
    // Called directly, outside any step. Mode 1 gives 80 × 50 with one-column shadows and the
    // clock at 70, and mode 0 restores 80 × 25 with two-column shadows.
    ui.App().SetScreenSize(1);
    EXPECT_EQ(ui.App().Size, (tv::TPoint{80, 50}));
    EXPECT_EQ(tv::TView::ShadowSize.x, 1);
    EXPECT_EQ(ui.App().ClockView->Origin, (tv::TPoint{70, 0}));
    ui.App().SetScreenSize(0);
    EXPECT_EQ(ui.App().Size, (tv::TPoint{80, 25}));
    EXPECT_EQ(tv::TView::ShadowSize.x, 2);
}

TEST(ScreenSizeTest, OutOfRangeSettingsAreClamped) {
    // SCREEN_MODE=5 is out of range and ends in 25 rows, and EDITOR_OPTIONS=9 still leaves edit
    // flag 0x0100 set.
    UiHarness ui(80, 25, "[ENVIRONMENT]\r\nSCREEN_MODE=5\r\nEDITOR_OPTIONS=9\r\n");
    ui.Start();
    EXPECT_EQ(ui.App().Size.y, 25);
    EXPECT_TRUE(Editors().EditFlags & 0x0100);
}

TEST(ScreenSizeTest, EditorOptionsZeroSwitchesBackupsOff) {
    // With EDITOR_OPTIONS=2 the same flag 0x0100 is clear.
    UiHarness ui(80, 25, "[ENVIRONMENT]\r\nEDITOR_OPTIONS=2\r\n");
    ui.Start();
    EXPECT_FALSE(Editors().EditFlags & 0x0100);
}

TEST(StatusViewsUiTest, DoubleClicksSwitchGaugeAndClockFormats) {
    UiHarness ui;
    // Each double-click at column 75 of row 24 steps the gauge from plain digits to "Free:", then
    // "Used:", then plain digits again. A double-click on the clock switches it to a 12-hour form
    // ending in am or pm.
    ui.Then([&] { ui.Click(75, 24, true); });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(24).substr(71, 5), "Free:");
        ui.Click(75, 24, true);
    });
    ui.Then([&] {
        EXPECT_EQ(ui.Row(24).substr(71, 5), "Used:");
        ui.Click(75, 24, true);
    });
    ui.Then([&] {
        EXPECT_NE(ui.Row(24).substr(71).find_first_of("0123456789"), std::string::npos);
        EXPECT_EQ(ui.Row(24).substr(71).find(':'), std::string::npos);
        ui.Click(75, 0, true);
    });
    ui.Then([&] {
        const std::string clock = ui.Row(0).substr(70);
        EXPECT_TRUE(clock.ends_with("am") || clock.ends_with("pm")) << clock;
    });
    ui.Run();
}

TEST(StatusViewsUiTest, AGaugeAtZeroFreeStillSwitchesFormat) {
    UiHarness ui;
    ui.Then([&] { SetHeapLimitForTests(0); });
    ui.Then([&] {
        // With the heap limit at zero, the gauge shows 0 right-aligned in its nine columns.
        EXPECT_EQ(ui.Row(24).substr(71), "        0");
        ui.Click(75, 24, true);
    });
    ui.Then([&] { EXPECT_EQ(ui.Row(24).substr(71, 5), "Free:"); });
    ui.Run();
    // The limit is global, so it is reset after the run to keep it out of later tests.
    ResetHeapLimit();
}

TEST(WindowsUiTest, TileAndCascadeFollowTheWindowCount) {
    UiHarness ui;
    ui.Start();
    tv::TWindow* a = AddWindow(ui.App(), {0, 0, 30, 10}, "A");
    tv::TWindow* b = AddWindow(ui.App(), {5, 5, 40, 15}, "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ui.Then([&] { ui.App().Tile(); });
    ui.Then([&] {
        // Two windows share the desktop (80 x 23) one above the other, the
        // front one below.
        EXPECT_EQ(a->GetBounds(), (tv::TRect{0, 0, 80, 11}));
        // The 23 desktop rows split as 11 for a and 12 for b.
        EXPECT_EQ(b->GetBounds(), (tv::TRect{0, 11, 80, 23}));
        ui.App().Cascade();
    });
    ui.Then([&] {
        // Cascade gives the back window the whole desktop and shifts the front one by one cell,
        // keeping its bottom-right corner at 80, 23.
        EXPECT_EQ(a->GetBounds(), (tv::TRect{0, 0, 80, 23}));
        EXPECT_EQ(b->GetBounds(), (tv::TRect{1, 1, 80, 23}));
    });
    ui.Run();
}

TEST(WindowsUiTest, NextPreviousZoomAndCloseByKeys) {
    UiHarness ui;
    ui.Start();
    tv::TWindow* a = AddWindow(ui.App(), {0, 0, 30, 10}, "Alpha", 1);
    tv::TWindow* b = AddWindow(ui.App(), {5, 5, 40, 15}, "Beta", 2);
    ui.Then([&] {
        // b was inserted last and is current. F6 and Shift+F6 switch between the two windows, and
        // F5 zooms b to the 80 × 23 desktop and then back to its own bounds. Alt+F3 closes b, and
        // Alt+1 selects window number 1, with nothing checked after it.
        EXPECT_EQ(tv::TProgram::DeskTop->Current, b);
        EXPECT_TRUE(ui.ScreenContains(" Beta "));
        ui.Press(tv::kbF6);
    });
    ui.Then([&] {
        EXPECT_EQ(tv::TProgram::DeskTop->Current, a);
        ui.Press(tv::kbShiftF6);
    });
    ui.Then([&] {
        EXPECT_EQ(tv::TProgram::DeskTop->Current, b);
        ui.Press(tv::kbF5);
    });
    ui.Then([&] {
        EXPECT_EQ(b->GetBounds(), (tv::TRect{0, 0, 80, 23}));
        ui.Press(tv::kbF5);
    });
    ui.Then([&] {
        EXPECT_EQ(b->GetBounds(), (tv::TRect{5, 5, 40, 15}));
        ui.Press(tv::kbAltF3);
    });
    ui.Then([&] {
        EXPECT_EQ(tv::TProgram::DeskTop->Current, a);
        EXPECT_FALSE(ui.ScreenContains(" Beta "));
        ui.Press(tv::kbAlt1);
    });
    ui.Run();
}

TEST(WindowsUiTest, CtrlF5MovesAndShiftArrowsResize) {
    UiHarness ui;
    ui.Start();
    tv::TWindow* w = AddWindow(ui.App(), {10, 5, 40, 15}, "W");
    ui.Then([&] {
        // Ctrl+F5 starts a move. Right and Down shift the window by one each, to {11, 6, 41, 16},
        // Shift+Right widens it to x 42, and Enter ends the move.
        ui.Press(tv::kbCtrlF5);
        ui.Press(tv::kbRight);
        ui.Press(tv::kbDown);
        ui.Press(tv::kbRight, tv::kbLeftShift);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { EXPECT_EQ(w->GetBounds(), (tv::TRect{11, 6, 42, 16})); });
    ui.Run();
}

TEST(WindowsUiTest, DraggingTheTitleBarMovesTheWindow) {
    UiHarness ui;
    ui.Start();
    tv::TWindow* w = AddWindow(ui.App(), {10, 5, 40, 15}, "W");
    ui.Then([&] {
        // Press on the top border (screen row 6 = desktop row 5), move, release.
        ui.Screen().PushMouse({20, 6}, tv::mbLeftButton);
        ui.Screen().PushMouse({25, 8}, tv::mbLeftButton);
        ui.Screen().PushMouse({25, 8}, 0);
    });
    // Dragging from (20, 6) to (25, 8) moves the window 5 across and 2 down: its corner goes from
    // {10, 5} to {15, 7} and its size is unchanged.
    ui.Then([&] { EXPECT_EQ(w->GetBounds(), (tv::TRect{15, 7, 45, 17})); });
    ui.Run();
}

TEST(WindowsUiTest, ClickOnTheCloseIconClosesTheWindow) {
    UiHarness ui;
    ui.Start();
    AddWindow(ui.App(), {10, 5, 40, 15}, "Gone");
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains(" Gone "));
        // Screen row 6 is desktop row 5, the top border. Column 13 is three cells in from its left
        // edge at 10, where the close icon sits.
        ui.Click(13, 6);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains(" Gone ")); });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
