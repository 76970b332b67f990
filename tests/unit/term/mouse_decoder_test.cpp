/*
 * Checks how KeyDecoder turns xterm mouse reports into MouseReport inputs with 0-based positions,
 * a button mask, a wheel direction and a shift state. SGR reports read ESC [ < button ; column ;
 * row and end in M for a press or motion, or m for a release. Legacy X10 reports send three bytes,
 * each offset by 32. The decoder keeps the set of held buttons between reports, so one decoder
 * must see a whole press, drag and release sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/key_codes.hpp"
#include "term/key_decoder.hpp"

namespace term {
namespace {

// Feeds reports one after another into one decoder (button state carries over).
std::vector<MouseReport> Mouse(const std::vector<std::string>& reports) {
    KeyDecoder decoder;
    std::vector<MouseReport> events;
    for (const auto& report : reports) {
        decoder.Feed(report);
        while (auto input = decoder.Next()) {
            // Any key input here would mean that a report was misread as keys.
            EXPECT_EQ(input->kind, Input::Kind::Mouse);
            events.push_back(input->mouse);
        }
    }
    return events;
}

TEST(MouseDecoderTest, SgrPressAndReleaseOfTheLeftButton) {
    const auto events = Mouse({"\x1b[<0;10;5M", "\x1b[<0;10;5m"});
    ASSERT_EQ(events.size(), 2u);
    // Column 10 and row 5 are 1-based in the report, while the point is 0-based.
    EXPECT_EQ(events[0].where, (Point{9, 4}));
    EXPECT_EQ(events[0].buttons, mbLeftButton);
    EXPECT_EQ(events[1].buttons, 0);
    EXPECT_EQ(events[0].wheel, 0);
}

TEST(MouseDecoderTest, ButtonNumbersMapToFrameworkButtons) {
    struct Case {
        std::string report;
        uint8_t buttons;
    };
    const Case cases[] = {
        {"\x1b[<0;1;1M", mbLeftButton},
        {"\x1b[<1;1;1M", mbMiddleButton},
        {"\x1b[<2;1;1M", mbRightButton},
    };
    for (const auto& c : cases) {
        const auto events = Mouse({c.report});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].buttons, c.buttons) << c.report.substr(1);
    }
}

TEST(MouseDecoderTest, DragKeepsTheButtonHeldAndMoves) {
    // Adding 32 to a button number marks motion; with 0 it is a drag of the left button, which
    // stays in the mask until the m release.
    const auto events = Mouse({"\x1b[<0;3;3M", "\x1b[<32;4;3M", "\x1b[<32;5;4M", "\x1b[<0;5;4m"});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].buttons, mbLeftButton);
    EXPECT_EQ(events[2].where, (Point{4, 3}));
    EXPECT_EQ(events[2].buttons, mbLeftButton);
    EXPECT_EQ(events[3].buttons, 0);
}

TEST(MouseDecoderTest, TracksSeveralButtonsHeldAtOnce) {
    // Each release clears only its own button, so the right button is still held after the left
    // one is let go.
    const auto events = Mouse({"\x1b[<0;1;1M", "\x1b[<2;1;1M", "\x1b[<0;1;1m", "\x1b[<2;1;1m"});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].buttons, mbLeftButton | mbRightButton);
    EXPECT_EQ(events[2].buttons, mbRightButton);
    EXPECT_EQ(events[3].buttons, 0);
}

TEST(MouseDecoderTest, WheelReportsDirectionAndKeepsButtons) {
    // 64 and 65 are wheel up and down, reported with no buttons held; 66 is a sideways wheel.
    const auto events = Mouse({"\x1b[<64;7;8M", "\x1b[<65;7;8M", "\x1b[<66;7;8M"});
    ASSERT_EQ(events.size(), 2u); // horizontal wheels are dropped
    EXPECT_EQ(events[0].wheel, mwUp);
    EXPECT_EQ(events[0].eventFlags, meMouseWheel);
    EXPECT_EQ(events[0].buttons, 0);
    EXPECT_EQ(events[1].wheel, mwDown);
    EXPECT_EQ(events[1].where, (Point{6, 7}));
}

TEST(MouseDecoderTest, ModifierBitsBecomeShiftState) {
    struct Case {
        int button;
        uint16_t state;
    };
    // Bits 4, 8 and 16 of the button number are Shift, Alt and Ctrl, and they leave the low bits,
    // 0 here, to mean the left button.
    const Case cases[] = {{4, kbShift}, {8, kbAltShift}, {16, kbCtrlShift}, {4 + 16, kbShift | kbCtrlShift}};
    for (const auto& c : cases) {
        const auto events = Mouse({"\x1b[<" + std::to_string(c.button) + ";2;2M"});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].controlKeyState, c.state) << c.button;
        EXPECT_EQ(events[0].buttons, mbLeftButton);
    }
}

TEST(MouseDecoderTest, LargePositionsBeyondTheX10Limit) {
    // A legacy report carries each coordinate in one byte offset by 32, which cannot reach column
    // 300; the SGR form is decimal, so this report decodes in full.
    const auto events = Mouse({"\x1b[<0;300;100M"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].where, (Point{299, 99}));
}

TEST(MouseDecoderTest, LegacyX10Reports) {
    const std::string press = std::string("\x1b[M") + char(32 + 0) + char(32 + 10) + char(32 + 5);
    // Button 3 in an X10 report is a release that does not say which button, and here it clears
    // the left button.
    const std::string release = std::string("\x1b[M") + char(32 + 3) + char(32 + 10) + char(32 + 5);
    const auto events = Mouse({press, release});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].where, (Point{9, 4}));
    EXPECT_EQ(events[0].buttons, mbLeftButton);
    EXPECT_EQ(events[1].buttons, 0);
}

TEST(MouseDecoderTest, ReportSplitAcrossReads) {
    // The report stops inside the column number, 1 then 2, and the two parts must be joined into
    // 12 before the report is read.
    const auto events = Mouse({"\x1b[<0;1", "2;3M"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].where, (Point{11, 2}));
}

} // namespace
} // namespace term
