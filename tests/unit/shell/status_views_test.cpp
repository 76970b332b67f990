/*
 * Checks the status-line views and helpers through their formatting functions alone: the clock's
 * ten-column time and how long to sleep before its next change, the memory gauge's nine-column
 * text, the 80 × 25 screen capture text, and stream error messages. The clock wake test installs a
 * FixedClock with ScopedClockSource, so TClockView reads a known time instead of the real one.
 */
#include <gtest/gtest.h>

#include "shell/clock_view.hpp"
#include "shell/memory_gauge.hpp"
#include "shell/screen_capture.hpp"
#include "shell/stream_error.hpp"
#include "sys/clock.hpp"

namespace kestrel {
namespace {

struct TimeCase {
    bool twelve;
    int h, m, s;
    const char* text;
};

class ClockFormatTest : public ::testing::TestWithParam<TimeCase> {};

// The second constructor argument picks 12-hour format, which decides whether an am/pm suffix
// takes the last two columns.
TEST_P(ClockFormatTest, FormatsTenColumns) {
    const auto& c = GetParam();
    TClockView clock({0, 0, 10, 1}, c.twelve);
    EXPECT_EQ(clock.FormatTime(c.h, c.m, c.s), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockFormatTest,
    ::testing::Values(TimeCase{false, 9, 5, 7, "   9:05:07"}, TimeCase{false, 13, 45, 0, "  13:45:00"},
                      TimeCase{false, 0, 0, 0, "   0:00:00"}, TimeCase{true, 9, 5, 7, " 9:05:07am"},
                      TimeCase{true, 12, 30, 0, "12:30:00pm"}, TimeCase{true, 0, 0, 0, "12:00:00am"},
                      TimeCase{true, 12, 0, 0, "12:00:00pm"}, TimeCase{true, 13, 45, 0, " 1:45:00pm"},
                      TimeCase{true, 23, 59, 59, "11:59:59pm"}));

// The program sleeps until the clock's second turns, and wakes just after it.
TEST(ClockWakeTest, WakesJustAfterTheNextSecond) {
    const struct {
        int hundredths;
        int milliseconds;
    } cases[] = {{0, 1010}, {37, 640}, {99, 20}};
    for (const auto& c : cases) {
        const FixedClock clock(TimeOfDay{10, 20, 30, c.hundredths});
        // While the guard lives, the view's time comes from the fixed clock.
        const ScopedClockSource source(clock);
        const TClockView view({0, 0, 10, 1}, false);
        EXPECT_EQ(view.MillisecondsToNextChange(), c.milliseconds) << c.hundredths;
    }
}

struct GaugeCase {
    uint8_t mode;
    int32_t avail;
    int32_t limit;
    const char* text;
};

class GaugeFormatTest : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeFormatTest, FillsNineColumns) {
    const auto& c = GetParam();
    // Mode 0 shows the free bytes right-aligned, mode 1 the percent free and mode 2 the percent
    // used. For example, 93 free out of 100 shows as 7 used.
    EXPECT_EQ(TMemoryGauge::FormatGauge(c.mode, c.avail, c.limit, 9), c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, GaugeFormatTest,
                         ::testing::Values(GaugeCase{0, 123456, 131072, "   123456"},
                                           GaugeCase{0, 0, 131072, "        0"}, GaugeCase{1, 85, 100, "Free: 85%"},
                                           GaugeCase{1, 100, 100, "Free:100%"}, GaugeCase{1, 5, 100, "Free:  5%"},
                                           GaugeCase{2, 93, 100, "Used:  7%"}, GaugeCase{2, 0, 100, "Used:100%"},
                                           // truncated, not rounded: 85.9 percent free is 85
                                           GaugeCase{1, 859, 1000, "Free: 85%"}));

TEST(ScreenCaptureTest, TwentyFiveLinesOfEightyCharacters) {
    tv::TScreenBuffer grid(132, 43);
    grid.At(0, 0).ch = 'A';
    grid.At(79, 24).ch = 'Z';
    grid.At(80, 0).ch = 'X'; // beyond column 80: not captured
    grid.At(0, 25).ch = 'Y'; // beyond row 25: not captured
    const std::string text = CaptureText(grid);
    // 25 rows of 80 characters, each followed by CRLF: 25 × 82 = 2050.
    ASSERT_EQ(text.size(), 2050u);
    EXPECT_EQ(text[0], 'A');
    EXPECT_EQ(text.substr(80, 2), "\r\n");
    // Row 24 starts at 24 × 82, and column 79 is its last character before the line end.
    EXPECT_EQ(text[24 * 82 + 79], 'Z');
    EXPECT_EQ(text.find('X'), std::string::npos);
    EXPECT_EQ(text.find('Y'), std::string::npos);
}

TEST(ScreenCaptureTest, SmallScreenIsPaddedWithBlanks) {
    tv::TScreenBuffer grid(40, 10);
    const std::string text = CaptureText(grid);
    ASSERT_EQ(text.size(), 2050u);
    // Rows beyond the 10-row grid still come out as 80 blanks, so the size stays fixed.
    EXPECT_EQ(text.substr(24 * 82, 80), std::string(80, ' '));
}

TEST(StreamErrorTest, MessagesByStatus) {
    EXPECT_EQ(StreamErrorMessage(-1), "Error accessing file.");
    EXPECT_EQ(StreamErrorMessage(-2), "Unable to initialise file.");
    EXPECT_EQ(StreamErrorMessage(-3), "Error reading from file.");
    // -3 and -5 share the read message and -4 and -6 the write message. Any other status gets the
    // unknown text.
    EXPECT_EQ(StreamErrorMessage(-5), "Error reading from file.");
    EXPECT_EQ(StreamErrorMessage(-4), "Error writing to file.");
    EXPECT_EQ(StreamErrorMessage(-6), "Error writing to file.");
    EXPECT_EQ(StreamErrorMessage(-9), "Unknown file access error");
}

} // namespace
} // namespace kestrel
