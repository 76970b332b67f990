/*
 * Checks the colour tables and the SGR encoding that turn a PC text attribute byte into terminal
 * escape codes, and the choice of colour depth from what a terminal reports. An attribute byte
 * holds the foreground in its low nibble and the background in its high nibble, as the expected
 * codes show: 0x1E is yellow 14 on blue 1, giving 93 and 44. An SgrEncoder is given a depth once.
 * It then appends codes for each attribute, either as a full sequence from a reset or as only the
 * difference from a previous attribute.
 */
#include <gtest/gtest.h>

#include <string>

#include "term/color_depth.hpp"
#include "term/sgr_encoder.hpp"
#include "term/terminal_colors.hpp"

namespace term {
namespace {

TEST(TerminalColorsTest, PcColoursMapToAnsiOrder) {
    // The table is the PC index with bits 0 and 2 swapped and bit 3 kept, because the PC puts blue
    // in bit 0 and ANSI puts red there: 1 becomes 4, 3 becomes 6 and 9 becomes 12.
    const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColorIndex(pc), expected[pc]) << int(pc);
}

TEST(TerminalColorsTest, VgaPaletteIsExact) {
    EXPECT_EQ(VgaColor(6), (Rgb{0xAA, 0x55, 0x00})); // brown, not dark yellow
    EXPECT_EQ(VgaColor(8), (Rgb{0x55, 0x55, 0x55}));
    EXPECT_EQ(VgaColor(14), (Rgb{0xFF, 0xFF, 0x55}));
}

TEST(TerminalColorsTest, Nearest256ColoursAvoidTheThemableSixteen) {
    // Cube entries are 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215 and 255, so 0000AA
    // takes blue level 3 (175) and becomes 19. Greys 232 to 255 are 8 + 10n, so 168 is n = 16,
    // which is index 248.
    EXPECT_EQ(Xterm256ColorIndex(0), 16);
    EXPECT_EQ(Xterm256ColorIndex(1), 19);  // 0000AA -> 0000AF
    EXPECT_EQ(Xterm256ColorIndex(7), 248); // AAAAAA -> grey 168
    EXPECT_EQ(Xterm256ColorIndex(15), 231);
    // None of the sixteen may land below 16, not even black and white, which the terminal's own
    // first sixteen entries could also show.
    for (uint8_t pc = 0; pc < 16; ++pc) EXPECT_GE(Xterm256ColorIndex(pc), 16) << int(pc);
}

struct SgrCase {
    ColorDepth depth;
    uint8_t attr;
    const char* expected;
};

// For 16 colours, foregrounds 8 to 15 use 90 to 97, and a background with bit 7 set uses 100 to
// 107, so 0x9F gives 97 and 104. In both BlackWhite rows the codes equal the 16-colour codes of
// GreyAttribute of the same byte. Monochrome shows a bright foreground as bold, foreground 1 as
// underline and 0x70 as reverse.
TEST(SgrEncoderTest, FreshPenPerDepth) {
    const SgrCase cases[] = {
        {ColorDepth::Color16, 0x1E, "\x1b[0;93;44m"},
        {ColorDepth::Color16, 0x4F, "\x1b[0;97;41m"},
        {ColorDepth::Color16, 0x06, "\x1b[0;33;40m"},
        {ColorDepth::Color16, 0x9F, "\x1b[0;97;104m"}, // bit 7 is a bright background
        {ColorDepth::Color256, 0x1F, "\x1b[0;38;5;231;48;5;19m"},
        {ColorDepth::TrueColor, 0x1E, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
        {ColorDepth::TrueColor, 0xE0, "\x1b[0;38;2;0;0;0;48;2;255;255;85m"},
        {ColorDepth::BlackWhite, 0x1F, "\x1b[0;97;40m"},
        {ColorDepth::BlackWhite, 0x70, "\x1b[0;30;47m"},
        {ColorDepth::Monochrome, 0x07, "\x1b[0m"},
        {ColorDepth::Monochrome, 0x0F, "\x1b[0;1m"},
        {ColorDepth::Monochrome, 0x70, "\x1b[0;7m"},
        {ColorDepth::Monochrome, 0x01, "\x1b[0;4m"},
        {ColorDepth::Monochrome, 0x09, "\x1b[0;1;4m"},
    };
    for (const auto& c : cases) {
        std::string out;
        // Passing std::nullopt as the previous attribute asks for a full sequence, which opens
        // with 0 to reset.
        SgrEncoder(c.depth).Append(out, c.attr, std::nullopt);
        EXPECT_EQ(out, c.expected) << "depth " << int(c.depth) << " attr " << std::hex << int(c.attr);
    }
}

TEST(SgrEncoderTest, ChangesOnlyWhatDiffers) {
    const SgrEncoder encoder(ColorDepth::Color16);
    // change passes the old attribute as the third argument, so only the fields that differ are
    // written, with no leading reset, and an unchanged attribute writes nothing.
    const auto change = [&](uint8_t from, uint8_t to) {
        std::string out;
        encoder.Append(out, to, from);
        return out;
    };
    EXPECT_EQ(change(0x1E, 0x1E), "");
    EXPECT_EQ(change(0x1E, 0x1F), "\x1b[97m");
    EXPECT_EQ(change(0x1E, 0x7E), "\x1b[47m");
    // Both nibbles change, from yellow on blue to black on grey, so both codes appear, foreground
    // first.
    EXPECT_EQ(change(0x1E, 0x70), "\x1b[30;47m");
}

TEST(SgrEncoderTest, MonochromeSkipsRepeats) {
    std::string out;
    // Monochrome also compares against the previous attribute, so 0x70 after 0x70 yields no bytes.
    SgrEncoder(ColorDepth::Monochrome).Append(out, 0x70, uint8_t{0x70});
    EXPECT_EQ(out, "");
}

TEST(SgrEncoderTest, GreyAttributesKeepTextReadable) {
    // White on blue becomes white on black, while black on grey is left as it is.
    EXPECT_EQ(GreyAttribute(0x1F), 0x0F);
    EXPECT_EQ(GreyAttribute(0x70), 0x70);
    EXPECT_EQ(GreyAttribute(0x26), 0x8F); // brown on green: both dark grey, so white text
    EXPECT_EQ(GreyAttribute(0x00), 0x00); // hidden text stays hidden
}

TEST(ColorDepthTest, ChosenFromWhatTheTerminalSays) {
    struct Case {
        TerminalTraits traits;
        ColorDepth depth;
    };
    // Each row gives term, colorTerm, a flag and the terminfo colour count; with -1, the name
    // alone decides. Truecolor, 24bit or a count of 1 << 24 gives TrueColor, and a 256color name
    // or a count of 256 gives Color256. The flag set in the last row overrides everything with
    // BlackWhite.
    const Case cases[] = {
        {{"xterm-256color", "truecolor", false, 256}, ColorDepth::TrueColor},
        {{"xterm-256color", "24bit", false, 256}, ColorDepth::TrueColor},
        {{"xterm-direct", "", false, 1 << 24}, ColorDepth::TrueColor},
        {{"xterm-256color", "", false, 256}, ColorDepth::Color256},
        {{"tmux-256color", "", false, -1}, ColorDepth::Color256},
        {{"xterm", "", false, 8}, ColorDepth::Color16},
        {{"screen", "", false, 8}, ColorDepth::Color16},
        {{"linux", "", false, 8}, ColorDepth::Color16},
        {{"rxvt-unicode", "", false, -1}, ColorDepth::Color16},
        {{"vt100", "", false, -1}, ColorDepth::Monochrome},
        {{"xterm-mono", "", false, -1}, ColorDepth::Monochrome},
        {{"dumb", "", false, -1}, ColorDepth::Monochrome},
        {{"", "", false, -1}, ColorDepth::Monochrome},
        {{"xterm-256color", "truecolor", true, 256}, ColorDepth::BlackWhite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseColorDepth(c.traits), c.depth)
            << c.traits.term << " / " << c.traits.colorTerm << " / " << c.traits.terminfoColors;
    }
}

} // namespace
} // namespace term
