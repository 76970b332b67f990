// Attribute bit 7 as blinking, as a DOS program may have it.

#include <gtest/gtest.h>

#include <string>

#include "term/ansi_renderer.hpp"
#include "term/sgr_encoder.hpp"

namespace term {
namespace {

std::string Pen(const SgrEncoder& encoder, uint8_t attr, std::optional<uint8_t> current) {
    std::string out;
    encoder.Append(out, attr, current);
    return out;
}

// 0x8A has bit 7 set, background 0 and foreground 0xA, giving bright green 92 on black 40 plus
// blink 5. 0xC0 has background bits 4, DOS red, which becomes 41.
TEST(BlinkTest, BitSevenBlinksOverOneOfEightBackgrounds) {
    const SgrEncoder encoder(ColorDepth::Color16, true);
    EXPECT_EQ(Pen(encoder, 0x8A, std::nullopt), "\x1b[0;92;40;5m");
    EXPECT_EQ(Pen(encoder, 0xC0, std::nullopt), "\x1b[0;30;41;5m");
    // From a known pen only the difference is sent: 25 turns blink off, 5 turns it on, 96 changes
    // only the foreground, and an equal pen sends nothing.
    EXPECT_EQ(Pen(encoder, 0x0A, uint8_t{0x8A}), "\x1b[25m");
    EXPECT_EQ(Pen(encoder, 0x8A, uint8_t{0x0A}), "\x1b[5m");
    EXPECT_EQ(Pen(encoder, 0x8B, uint8_t{0x8A}), "\x1b[96m");
    EXPECT_EQ(Pen(encoder, 0x8A, uint8_t{0x8A}), "");
}

TEST(BlinkTest, MonochromeBlinksToo) {
    // Monochrome drops the colours but still sends blink.
    EXPECT_EQ(Pen(SgrEncoder(ColorDepth::Monochrome, true), 0x87, std::nullopt), "\x1b[0;5m");
}

TEST(BlinkTest, SwitchingBlinkRedrawsEverything) {
    AnsiRenderer renderer;
    CellGrid grid(4, 2);
    renderer.Render(grid, {});
    EXPECT_EQ(renderer.Render(grid, {}), "");
    renderer.SetBlink(true);
    renderer.Render(grid, {});
    // All 8 cells of the 4 by 2 grid are sent again; the first render and this one make two full
    // redraws.
    EXPECT_EQ(renderer.CellsLastFrame(), 8u);
    EXPECT_EQ(renderer.Counters().fullRedraws, 2u);
}

} // namespace
} // namespace term
