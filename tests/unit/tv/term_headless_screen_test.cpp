/*
 * Exercises THeadlessScreen, which keeps what it is given in memory. Flush copies in a cell grid
 * and a cursor, which RowText, Cell, ScreenText and Cursor read back. The Push calls queue key,
 * text, mouse and resize input, which Poll hands out in order. Size changes, row requests,
 * suspends, resumes and invalidations are recorded as sizes, counts or flags for tests to check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tv/keys.hpp"
#include "tv/term/headless_screen.hpp"

namespace tv {
namespace {

std::vector<uint16_t> PolledKeys(THeadlessScreen& screen) {
    std::vector<uint16_t> codes;
    // Polls with a zero timeout until the queue is empty, and every input taken must be a key.
    while (auto input = screen.Poll(0)) {
        EXPECT_EQ(input->kind, TRawInput::Kind::Key);
        codes.push_back(input->key.keyCode);
    }
    return codes;
}

TEST(HeadlessScreenTest, StartsBlankAtItsSize) {
    THeadlessScreen screen(100, 30, ColorDepth::Monochrome);
    EXPECT_EQ(screen.size(), (TPoint{100, 30}));
    EXPECT_EQ(screen.ColorDepth(), ColorDepth::Monochrome);
    EXPECT_EQ(screen.RowText(29), std::string(100, ' '));
    EXPECT_FALSE(screen.Poll(-1).has_value()); // never blocks
}

TEST(HeadlessScreenTest, FlushShowsTheGridAndCursor) {
    THeadlessScreen screen(10, 3);
    TScreenBuffer grid(10, 3);
    grid.At(2, 1) = {0xCD, 0x1F};
    screen.Flush(grid, {{4, 2}, true, true});
    grid.At(2, 1) = {'x', 0x07}; // later drawing is not seen until the next flush

    EXPECT_EQ(screen.Cell(2, 1), (TScreenCell{0xCD, 0x1F}));
    EXPECT_EQ(screen.RowText(1), "  \xcd       ");
    EXPECT_EQ(screen.Cursor().where, (TPoint{4, 2}));
    EXPECT_TRUE(screen.Cursor().insertShape);
    EXPECT_EQ(screen.FlushCount(), 1);
    // Reads outside the 10 by 3 grid give a default cell and an empty row instead of failing.
    EXPECT_EQ(screen.Cell(10, 0), TScreenCell{});
    EXPECT_EQ(screen.RowText(3), "");
    // ScreenText is each row's text followed by a newline, from the top row down.
    EXPECT_EQ(screen.ScreenText(), std::string(10, ' ') + "\n  \xcd       \n" + std::string(10, ' ') + "\n");
}

TEST(HeadlessScreenTest, KeysComeOutInOrderWithTheirShiftState) {
    THeadlessScreen screen;
    screen.PushKey(kbF9);
    screen.PushKey(kbRight, kbShift);
    auto first = screen.Poll(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key.keyCode, kbF9);
    auto second = screen.Poll(0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key.keyCode, kbRight);
    // This is checked after both keys are polled: ShiftState then reports the kbShift that was
    // pushed with kbRight.
    EXPECT_EQ(screen.ShiftState(), kbShift);
    EXPECT_FALSE(screen.Poll(0));
}

TEST(HeadlessScreenTest, TextIsTypedAsKeys) {
    THeadlessScreen screen;
    // CR LF must yield a single kbEnter, as the lone LF at the end does, and a tab becomes kbTab.
    screen.PushText("aB\r\n\t\xe2\x82\xac\xc3\xa9\n");
    EXPECT_EQ(PolledKeys(screen), (std::vector<uint16_t>{0x1E61, 0x3042, kbEnter, kbTab, 0x0082, kbEnter}));
}

TEST(HeadlessScreenTest, MouseReports) {
    THeadlessScreen screen;
    screen.PushMouse({3, 4}, mbLeftButton, kbCtrlShift);
    screen.PushMouse({3, 4}, 0, 0, mwDown);
    auto click = screen.Poll(0);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->kind, TRawInput::Kind::Mouse);
    EXPECT_EQ(click->mouse.where, (TPoint{3, 4}));
    EXPECT_EQ(click->mouse.buttons, mbLeftButton);
    EXPECT_EQ(screen.ShiftState(), kbCtrlShift);
    auto wheel = screen.Poll(0);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->mouse.wheel, mwDown);
    EXPECT_EQ(wheel->mouse.eventFlags, meMouseWheel);
}

TEST(HeadlessScreenTest, ResizingQueuesAResize) {
    THeadlessScreen screen;
    screen.SetSize(132, 43);
    EXPECT_EQ(screen.size(), (TPoint{132, 43}));
    auto input = screen.Poll(0);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->kind, TRawInput::Kind::Resize);
}

TEST(HeadlessScreenTest, RowRequestsBehaveLikeAnXterm) {
    THeadlessScreen screen(80, 25);
    screen.RequestRows(true);
    // A request for more rows doubles 25 to 50 and queues a resize; asking for fewer goes back to
    // 25 and queues a second resize.
    EXPECT_EQ(screen.size(), (TPoint{80, 50}));
    EXPECT_EQ(screen.PendingInputs(), 1u);
    screen.RequestRows(false);
    EXPECT_EQ(screen.size(), (TPoint{80, 25}));
    EXPECT_EQ(screen.PendingInputs(), 2u);
    EXPECT_EQ(screen.LastRowRequest(), false);

    THeadlessScreen stubborn(80, 25);
    // When row requests are not honoured the size stays and nothing is queued, but LastRowRequest
    // still records what was asked.
    stubborn.SetHonoursRowRequests(false);
    stubborn.RequestRows(true);
    EXPECT_EQ(stubborn.size(), (TPoint{80, 25}));
    EXPECT_EQ(stubborn.PendingInputs(), 0u);
    EXPECT_EQ(stubborn.LastRowRequest(), true);
}

TEST(HeadlessScreenTest, SuspendAndResumeAreRecorded) {
    THeadlessScreen screen;
    screen.Suspend();
    EXPECT_TRUE(screen.Suspended());
    screen.Resume();
    // Invalidate is counted separately; after Resume, Suspended reads false again.
    screen.Invalidate();
    EXPECT_FALSE(screen.Suspended());
    EXPECT_EQ(screen.SuspendCount(), 1);
    EXPECT_EQ(screen.ResumeCount(), 1);
    EXPECT_EQ(screen.InvalidateCount(), 1);
}

} // namespace
} // namespace tv
