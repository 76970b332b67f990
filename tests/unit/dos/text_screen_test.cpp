// The colour text page: cursor in the BIOS data area, teletype, scrolling.

#include <gtest/gtest.h>

#include "dos/bios/keyboard_buffer.hpp"
#include "dos/bios/text_screen.hpp"

namespace kestrel::dos {
namespace {

// The members are declared in dependency order: the data area lies in memory_, and the screen uses
// both, so each is built after what it uses.
class TextScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // The data area is set up before SetMode runs on it.
        bda_.Initialize();
        screen_.SetMode(3, true);
    }
    // Reads page 0 one byte per column, blanks included, so substr positions equal column numbers.
    std::string Row(uint8_t row) const {
        std::string text;
        for (uint8_t column = 0; column < TextScreen::kColumns; ++column) {
            text.push_back(static_cast<char>(screen_.Character(0, row, column)));
        }
        return text;
    }

    Memory memory_;
    BiosDataArea bda_{memory_};
    TextScreen screen_{memory_, bda_};
};

TEST_F(TextScreenTest, CursorLivesInTheBiosDataArea) {
    screen_.SetCursor(0, {5, 7});
    // Per these checks the column is stored at 0x40:0x50 and the row at 0x51. Writing 0x0203 puts
    // 0x03 at 0x50 and 0x02 at 0x51, which reads back as row 2, column 3.
    EXPECT_EQ(memory_.Read8(0x40, 0x50), 7);
    EXPECT_EQ(memory_.Read8(0x40, 0x51), 5);
    memory_.Write16(0x40, 0x50, 0x0203);
    EXPECT_EQ(screen_.Cursor(0), (CursorPosition{2, 3}));
}

TEST_F(TextScreenTest, TeletypeWrapsAtTheRightEdge) {
    // 'x' fills the last column; 'y' then wraps to row 1, column 0, leaving the cursor at column
    // 1.
    screen_.SetCursor(0, {0, 79});
    screen_.Teletype(0, 'x');
    screen_.Teletype(0, 'y');
    EXPECT_EQ(screen_.Character(0, 0, 79), 'x');
    EXPECT_EQ(screen_.Character(0, 1, 0), 'y');
    EXPECT_EQ(screen_.Cursor(0), (CursorPosition{1, 1}));
}

TEST_F(TextScreenTest, TeletypeControlsAndBell) {
    screen_.SetCursor(0, {3, 0});
    EXPECT_FALSE(screen_.Teletype(0, 0x08)); // no further left than column 0
    EXPECT_TRUE(screen_.Teletype(0, 0x07));
    // 'a' lands at row 3, column 0; the line feed moves only the row, to 4, keeping column 1; the
    // carriage return then returns to column 0.
    screen_.Teletype(0, 'a');
    screen_.Teletype(0, 0x0A);
    EXPECT_EQ(screen_.Cursor(0), (CursorPosition{4, 1}));
    screen_.Teletype(0, 0x0D);
    EXPECT_EQ(screen_.Cursor(0), (CursorPosition{4, 0}));
    EXPECT_EQ(Row(3).substr(0, 2), "a ");
}

TEST_F(TextScreenTest, LineFeedOnTheLastRowScrollsWithTheCursorsAttribute) {
    screen_.Put(0, 0, 0, 'T', 0x07);
    screen_.Put(0, 24, 3, 'B', 0x1F);
    screen_.SetCursor(0, {24, 3});
    // A line feed on row 24 scrolls the page up, so 'B' moves to row 23 and 'T' leaves the top.
    // The new bottom row takes attribute 0x1F from the cell under the cursor, and the cursor stays
    // at (24, 3).
    screen_.Teletype(0, 0x0A);
    EXPECT_EQ(screen_.Character(0, 23, 3), 'B');
    EXPECT_NE(screen_.Character(0, 0, 0), 'T');
    EXPECT_EQ(screen_.Attribute(0, 24, 0), 0x1F);
    EXPECT_EQ(screen_.Cursor(0), (CursorPosition{24, 3}));
}

TEST_F(TextScreenTest, ScrollWindowsOnlyMoveTheirOwnCells) {
    screen_.Put(0, 1, 1, 'a', 0x07);
    screen_.Put(0, 2, 1, 'b', 0x07);
    screen_.Put(0, 2, 5, 'c', 0x07); // outside the window's columns
    // The window is rows 1 to 2, columns 0 to 3; one line up moves 'b' to row 1 and fills row 2's
    // window cells with attribute 0x30, while 'c' in column 5 stays.
    screen_.ScrollUp(0, 1, {1, 0}, {2, 3}, 0x30);
    EXPECT_EQ(screen_.Character(0, 1, 1), 'b');
    EXPECT_EQ(screen_.Attribute(0, 2, 1), 0x30);
    EXPECT_EQ(screen_.Character(0, 2, 5), 'c');
    // A count of 0 with a whole-page window blanks every cell, 'c' included.
    screen_.ScrollDown(0, 0, {0, 0}, {24, 79}, 0x07); // 0 lines: clear the window
    EXPECT_EQ(screen_.Character(0, 2, 5), ' ');
}

TEST_F(TextScreenTest, RepeatedWritesStopAtTheEndOfThePage) {
    screen_.SetCursor(0, {24, 78});
    // From column 78 only two cells remain on the last row, so of the 10 repeats only columns 78
    // and 79 are written, and the cursor does not move.
    screen_.WriteRepeated(0, '#', 0x4E, 10);
    EXPECT_EQ(screen_.Character(0, 24, 79), '#');
    EXPECT_EQ(screen_.Attribute(0, 24, 78), 0x4E);
    EXPECT_EQ(screen_.Cursor(0), (CursorPosition{24, 78}));
    // Page 1 begins kPageBytes into the segment; its first cell still holds a blank.
    EXPECT_EQ(memory_.Read8(TextScreen::kSegment, TextScreen::kPageBytes), ' '); // page 1 untouched
}

TEST_F(TextScreenTest, KeyboardBufferHoldsFifteenKeysInOrder) {
    KeyboardBuffer buffer(bda_);
    // Keys 1 to 16 are pushed; only the 16th is refused, so the ring holds 15.
    for (uint16_t key = 1; key <= 16; ++key) {
        EXPECT_EQ(buffer.Push(key), key <= 15) << key;
    }
    EXPECT_EQ(buffer.Peek(), 1);
    for (uint16_t key = 1; key <= 15; ++key) {
        EXPECT_EQ(buffer.Pop(), key);
    }
    EXPECT_TRUE(buffer.Empty());
    EXPECT_TRUE(buffer.Push(0x1C0D)); // after wrapping round the ring
    EXPECT_EQ(buffer.Pop(), 0x1C0D);
}

} // namespace
} // namespace kestrel::dos
