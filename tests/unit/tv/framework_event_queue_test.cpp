/*
 * Checks how TEventQueue turns raw mouse and key samples from a THeadlessScreen into framework
 * events: a press and release give down and up, a second press counts as a double click only when
 * it is soon enough and in the same cell, a held button repeats, and a drag gives moves. The
 * fixture sets the queue's clock to read the test's own now_, so each test moves time by adding to
 * that field instead of waiting.
 */
#include <gtest/gtest.h>

#include "tv/app/event_queue.hpp"
#include "tv/keys.hpp"
#include "tv/term/headless_screen.hpp"

namespace tv {
namespace {

class EventQueueTest : public ::testing::Test {
protected:
    EventQueueTest() : queue_(screen_) {
        // The clock starts at 1000 ms and changes only when a test adds to now_, so every time gap
        // the queue sees is exact.
        queue_.SetClock([this] { return now_; });
    }
    TEvent Next() {
        // The resize flag that GetEvent sets is thrown away; none of these tests change the screen
        // size.
        bool resized = false;
        return queue_.GetEvent(0, resized);
    }
    THeadlessScreen screen_;
    TEventQueue queue_;
    std::chrono::milliseconds now_{1000};
};

TEST_F(EventQueueTest, PressAndReleaseGiveDownAndUp) {
    screen_.PushMouse({3, 4}, mbLeftButton);
    screen_.PushMouse({3, 4}, 0);
    TEvent down = Next();
    EXPECT_EQ(down.what, evMouseDown);
    EXPECT_EQ(down.mouse.where, (TPoint{3, 4}));
    EXPECT_FALSE(down.mouse.eventFlags & meDoubleClick);
    EXPECT_EQ(Next().what, evMouseUp);
}

TEST_F(EventQueueTest, SecondClickSoonAtTheSamePlaceIsADoubleClick) {
    screen_.PushMouse({3, 4}, mbLeftButton);
    screen_.PushMouse({3, 4}, 0);
    Next();
    Next();
    // 200 ms after the first click, at the same cell, is close enough for the queue to flag the
    // press as a double click.
    now_ += std::chrono::milliseconds(200);
    screen_.PushMouse({3, 4}, mbLeftButton);
    TEvent second = Next();
    EXPECT_EQ(second.what, evMouseDown);
    EXPECT_TRUE(second.mouse.eventFlags & meDoubleClick);
}

TEST_F(EventQueueTest, SlowOrDistantSecondClickIsNot) {
    screen_.PushMouse({3, 4}, mbLeftButton);
    screen_.PushMouse({3, 4}, 0);
    Next();
    Next();
    // A 2000 ms gap is too long, so this press starts a new click count instead of finishing a
    // double click.
    now_ += std::chrono::milliseconds(2000);
    screen_.PushMouse({3, 4}, mbLeftButton);
    EXPECT_FALSE(Next().mouse.eventFlags & meDoubleClick);
    screen_.PushMouse({3, 4}, 0);
    Next();
    now_ += std::chrono::milliseconds(100);
    // Only 100 ms later but six columns away: the queue first reports the move to the new cell,
    // then the press, which is not a double click because the place changed.
    screen_.PushMouse({9, 4}, mbLeftButton);
    TEvent move = Next();
    EXPECT_EQ(move.what, evMouseMove);
    EXPECT_FALSE(Next().mouse.eventFlags & meDoubleClick);
}

TEST_F(EventQueueTest, HeldButtonRepeatsAfterTheDelay) {
    screen_.PushMouse({1, 1}, mbLeftButton);
    EXPECT_EQ(Next().what, evMouseDown);
    // With the button still down and no new sample, the queue has nothing to give until the repeat
    // delay has passed.
    EXPECT_EQ(Next().what, evNothing);
    // One millisecond past RepeatDelay is the first moment the queue must produce an auto-repeat,
    // at the last known position.
    now_ += TEventQueue::RepeatDelay + std::chrono::milliseconds(1);
    TEvent e = Next();
    EXPECT_EQ(e.what, evMouseAuto);
    EXPECT_EQ(e.mouse.where, (TPoint{1, 1}));
}

TEST_F(EventQueueTest, DragGivesMovesWithTheButtonHeld) {
    screen_.PushMouse({1, 1}, mbLeftButton);
    screen_.PushMouse({5, 2}, mbLeftButton);
    Next();
    TEvent move = Next();
    EXPECT_EQ(move.what, evMouseMove);
    EXPECT_EQ(move.mouse.buttons, mbLeftButton);
    EXPECT_EQ(move.mouse.where, (TPoint{5, 2}));
}

TEST_F(EventQueueTest, KeysPassThroughWithTheirShiftState) {
    screen_.PushKey(0x4B00, kbLeftShift);
    TEvent e = Next();
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(e.keyDown.keyCode, 0x4B00);
    EXPECT_EQ(e.keyDown.controlKeyState & kbShift, kbLeftShift);
}

} // namespace
} // namespace tv
