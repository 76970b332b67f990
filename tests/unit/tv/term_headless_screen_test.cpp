#include <gtest/gtest.h>

#include <vector>

#include "tv/keys.hpp"
#include "tv/term/headless_screen.hpp"

namespace tv {
namespace {

std::vector<uint16_t> PolledKeys(THeadlessScreen& screen) {
    std::vector<uint16_t> codes;
    while (auto input = screen.poll(0)) {
        EXPECT_EQ(input->kind, TRawInput::Kind::Key);
        codes.push_back(input->key.keyCode);
    }
    return codes;
}

TEST(HeadlessScreenTest, StartsBlankAtItsSize) {
    THeadlessScreen screen(100, 30, ColorDepth::Monochrome);
    EXPECT_EQ(screen.size(), (TPoint{100, 30}));
    EXPECT_EQ(screen.colorDepth(), ColorDepth::Monochrome);
    EXPECT_EQ(screen.rowText(29), std::string(100, ' '));
    EXPECT_FALSE(screen.poll(-1).has_value()); // never blocks
}

TEST(HeadlessScreenTest, FlushShowsTheGridAndCursor) {
    THeadlessScreen screen(10, 3);
    TScreenBuffer grid(10, 3);
    grid.at(2, 1) = {0xCD, 0x1F};
    screen.flush(grid, {{4, 2}, true, true});
    grid.at(2, 1) = {'x', 0x07}; // later drawing is not seen until the next flush

    EXPECT_EQ(screen.cell(2, 1), (TScreenCell{0xCD, 0x1F}));
    EXPECT_EQ(screen.rowText(1), "  \xcd       ");
    EXPECT_EQ(screen.cursor().where, (TPoint{4, 2}));
    EXPECT_TRUE(screen.cursor().insertShape);
    EXPECT_EQ(screen.flushCount(), 1);
    EXPECT_EQ(screen.cell(10, 0), TScreenCell{});
    EXPECT_EQ(screen.rowText(3), "");
    EXPECT_EQ(screen.screenText(), std::string(10, ' ') + "\n  \xcd       \n" + std::string(10, ' ') + "\n");
}

TEST(HeadlessScreenTest, KeysComeOutInOrderWithTheirShiftState) {
    THeadlessScreen screen;
    screen.pushKey(kbF9);
    screen.pushKey(kbRight, kbShift);
    auto first = screen.poll(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key.keyCode, kbF9);
    auto second = screen.poll(0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key.keyCode, kbRight);
    EXPECT_EQ(screen.shiftState(), kbShift);
    EXPECT_FALSE(screen.poll(0));
}

TEST(HeadlessScreenTest, TextIsTypedAsKeys) {
    THeadlessScreen screen;
    screen.pushText("aB\r\n\t\xe2\x82\xac\xc3\xa9\n");
    EXPECT_EQ(PolledKeys(screen), (std::vector<uint16_t>{0x1E61, 0x3042, kbEnter, kbTab, 0x0082, kbEnter}));
}

TEST(HeadlessScreenTest, MouseReports) {
    THeadlessScreen screen;
    screen.pushMouse({3, 4}, mbLeftButton, kbCtrlShift);
    screen.pushMouse({3, 4}, 0, 0, mwDown);
    auto click = screen.poll(0);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->kind, TRawInput::Kind::Mouse);
    EXPECT_EQ(click->mouse.where, (TPoint{3, 4}));
    EXPECT_EQ(click->mouse.buttons, mbLeftButton);
    EXPECT_EQ(screen.shiftState(), kbCtrlShift);
    auto wheel = screen.poll(0);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->mouse.wheel, mwDown);
    EXPECT_EQ(wheel->mouse.eventFlags, meMouseWheel);
}

TEST(HeadlessScreenTest, ResizingQueuesAResize) {
    THeadlessScreen screen;
    screen.setSize(132, 43);
    EXPECT_EQ(screen.size(), (TPoint{132, 43}));
    auto input = screen.poll(0);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->kind, TRawInput::Kind::Resize);
}

TEST(HeadlessScreenTest, RowRequestsBehaveLikeAnXterm) {
    THeadlessScreen screen(80, 25);
    screen.requestRows(true);
    EXPECT_EQ(screen.size(), (TPoint{80, 50}));
    EXPECT_EQ(screen.pendingInputs(), 1u);
    screen.requestRows(false);
    EXPECT_EQ(screen.size(), (TPoint{80, 25}));
    EXPECT_EQ(screen.pendingInputs(), 2u);
    EXPECT_EQ(screen.lastRowRequest(), false);

    THeadlessScreen stubborn(80, 25);
    stubborn.setHonoursRowRequests(false);
    stubborn.requestRows(true);
    EXPECT_EQ(stubborn.size(), (TPoint{80, 25}));
    EXPECT_EQ(stubborn.pendingInputs(), 0u);
    EXPECT_EQ(stubborn.lastRowRequest(), true);
}

TEST(HeadlessScreenTest, SuspendAndResumeAreRecorded) {
    THeadlessScreen screen;
    screen.suspend();
    EXPECT_TRUE(screen.suspended());
    screen.resume();
    screen.invalidate();
    EXPECT_FALSE(screen.suspended());
    EXPECT_EQ(screen.suspendCount(), 1);
    EXPECT_EQ(screen.resumeCount(), 1);
    EXPECT_EQ(screen.invalidateCount(), 1);
}

} // namespace
} // namespace tv
