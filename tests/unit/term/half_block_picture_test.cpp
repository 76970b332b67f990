// The half-block picture: where it goes on terminals of several sizes, the
// colours it asks for, and how little it writes when little changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/half_block_picture.hpp"
#include "term/terminal_colors.hpp"

namespace term {
namespace {

// The expected cell columns and rows, and the offset of the picture's top-left cell, for a 320x200
// picture in the given terminal.
struct LayoutCase {
    TerminalExtent terminal;
    int columns, rows, left, top;
};

// Each cell shows two pixel rows, so R rows offer 2R pixel rows and the width is 4/3 of that,
// rounded down: 80x25 gives 50 half-rows, 66 columns and a left margin of (80 - 66) / 2 = 7. A
// narrow 20x40 terminal is limited by width instead: 20 columns allow 15 half-rows, that is 7
// rows, centred at (40 - 7) / 2 = 16. A 1x1 terminal still gets one cell.
TEST(PictureLayoutTest, KeepsFourToThreeAndCentres) {
    const LayoutCase cases[] = {
        {{80, 25}, 66, 25, 7, 0}, {{200, 60}, 160, 60, 20, 0}, {{40, 10}, 26, 10, 7, 0},
        {{80, 1}, 2, 1, 39, 0},   {{20, 40}, 20, 7, 0, 16},    {{1, 1}, 1, 1, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        const PictureLayout layout(320, 200, c.terminal);
        EXPECT_EQ(layout.Columns(), c.columns) << c.terminal.columns << "x" << c.terminal.rows;
        EXPECT_EQ(layout.Rows(), c.rows) << c.terminal.columns << "x" << c.terminal.rows;
        EXPECT_EQ(layout.Left(), c.left) << c.terminal.columns << "x" << c.terminal.rows;
        EXPECT_EQ(layout.Top(), c.top) << c.terminal.columns << "x" << c.terminal.rows;
    }
}

// Adjacent column spans must join with no gap or overlap and none may be empty, so the last one
// ends at the picture width; the last half-row likewise ends at the height.
TEST(PictureLayoutTest, SamplesCoverEveryPixelOnce) {
    const PictureLayout layout(320, 200, {80, 25});
    int x = 0;
    for (int column = 0; column < layout.Columns(); ++column) {
        const PixelSpan span = layout.SampleColumn(column);
        EXPECT_EQ(span.begin, x);
        EXPECT_GT(span.end, span.begin);
        x = span.end;
    }
    EXPECT_EQ(x, 320);
    EXPECT_EQ(layout.SampleRow(2 * layout.Rows() - 1).end, 200);
}

TEST(PictureLayoutTest, CellsMapToThePixelUnderTheirMiddle) {
    const PictureLayout layout(320, 200, {80, 25});
    // At 80x25 a column spans about 320 / 66 = 4.8 pixels and a cell row spans 8 pixel rows, so
    // the first cell's middle falls on pixel (2, 4). Cells outside columns 7 to 72, or below row
    // 24, are border and map to no pixel.
    EXPECT_EQ(layout.PixelAt(7, 0), (PicturePoint{2, 4}));
    EXPECT_EQ(layout.PixelAt(72, 24), (PicturePoint{317, 196}));
    EXPECT_EQ(layout.PixelAt(6, 0), std::nullopt);
    EXPECT_EQ(layout.PixelAt(73, 10), std::nullopt);
    EXPECT_EQ(layout.PixelAt(40, 25), std::nullopt);
    // Enlarged: every pixel has cells of its own.
    const PictureLayout large(4, 3, {80, 25});
    // The corner cells of the enlarged picture must reach its first and last pixels.
    EXPECT_EQ(large.PixelAt(large.Left(), large.Top()), (PicturePoint{0, 0}));
    EXPECT_EQ(large.PixelAt(large.Left() + large.Columns() - 1, large.Top() + large.Rows() - 1), (PicturePoint{3, 2}));
}

TEST(NearestColorTest, KnownColours) {
    const std::pair<Rgb, int> cases[] = {
        {{0, 0, 0}, 16},           {{255, 255, 255}, 231}, {{255, 0, 0}, 196},     {{0, 0, 255}, 21},
        {{95, 135, 175}, 67},      {{128, 128, 128}, 244}, {{100, 100, 100}, 241}, {{8, 8, 8}, 232},
        {{0xAA, 0x55, 0x00}, 130}, {{250, 0, 10}, 196},
    };
    for (const auto& [color, index] : cases) {
        EXPECT_EQ(Nearest256(color), index) << int(color.r) << "," << int(color.g) << "," << int(color.b);
    }
}

TEST(NearestColorTest, DacLevelsScaleToFullRange) {
    for (int level = 0; level < 64; ++level) {
        // This is the rounded ideal value of a 6-bit level scaled to 0..255. The conversion may
        // differ from it by one but must hit both ends exactly.
        const int exact = (level * 255 + 31) / 63;
        EXPECT_NEAR(DacLevelTo8Bit(static_cast<uint8_t>(level)), exact, 1) << level;
    }
    EXPECT_EQ(DacLevelTo8Bit(63), 255);
    EXPECT_EQ(DacLevelTo8Bit(0), 0);
}

// A 320x200 picture of one colour with the VGA-style palette below.
class HalfBlockPictureTest : public testing::Test {
protected:
    HalfBlockPictureTest() : pixels_(320 * 200, 1) {
        // 768 bytes are 256 entries of three 6-bit levels, and every entry not set here stays
        // black.
        std::vector<uint8_t> dac(768, 0);
        dac[3 * 1 + 2] = 42;                                  // 1: blue
        dac[3 * 4] = 63;                                      // 4: red
        dac[3 * 15] = dac[3 * 15 + 1] = dac[3 * 15 + 2] = 63; // 15: white
        // The span has the fixed extent 768 that PaletteFromDac takes. Level 42 scales to 170 and
        // 63 to 255.
        palette_ = PaletteFromDac(std::span<const uint8_t, 768>(dac.data(), 768));
    }
    // This builds a picture from the fixture's current pixels_ and palette_, so a test sets
    // pixels_ first.
    IndexedPicture Picture(int width = 320, int height = 200) const { return {width, height, pixels_, &palette_}; }

    std::vector<uint8_t> pixels_;
    Palette palette_{};
    // One renderer serves every Render call in a test, which is what lets it skip cells that have
    // not changed.
    HalfBlockPicture renderer_;
};

TEST_F(HalfBlockPictureTest, TrueColourCodesAreExact) {
    // A 2x2 picture on one 2x1 terminal row: the top pixels become the foreground of the upper
    // half block and the bottom pixels its background.
    pixels_ = {4, 4, 1, 1}; // red over blue
    std::string out;
    ASSERT_TRUE(renderer_.Render(Picture(2, 2), {2, 1}, ColorDepth::TrueColor, out));
    // The cursor is hidden and moved home, the colours are set once, and then two U+2580 upper
    // half blocks follow in UTF-8, sharing those colours.
    EXPECT_EQ(out, "\x1b[?25l\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;170m\xE2\x96\x80\xE2\x96\x80");
}

TEST_F(HalfBlockPictureTest, TwoHundredFiftySixColoursTakeTheNearest) {
    pixels_ = {4, 4, 1, 1};
    std::string out;
    ASSERT_TRUE(renderer_.Render(Picture(2, 2), {2, 1}, ColorDepth::Color256, out));
    // Red is exact in the cube at 196, while blue 0,0,170 goes to 19, whose blue is 175.
    EXPECT_EQ(out, "\x1b[?25l\x1b[1;1H\x1b[38;5;196;48;5;19m\xE2\x96\x80\xE2\x96\x80");
}

TEST_F(HalfBlockPictureTest, FewerColoursCannotDraw) {
    for (ColorDepth depth : {ColorDepth::Color16, ColorDepth::BlackWhite, ColorDepth::Monochrome}) {
        std::string out;
        // Below 256 colours Render reports failure and leaves the output empty.
        EXPECT_FALSE(renderer_.Render(Picture(), {80, 25}, depth, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(HalfBlockPictureTest, SameFrameAgainWritesNothing) {
    std::string out;
    renderer_.Render(Picture(), {80, 25}, ColorDepth::TrueColor, out);
    // The first frame writes every cell; the repeat finds nothing changed and counts zero.
    EXPECT_EQ(renderer_.CellsLastFrame(), 80u * 25u);
    out.clear();
    renderer_.Render(Picture(), {80, 25}, ColorDepth::TrueColor, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(renderer_.CellsLastFrame(), 0u);
}

TEST_F(HalfBlockPictureTest, OneChangedPixelRewritesOneCell) {
    std::string out;
    renderer_.Render(Picture(), {80, 25}, ColorDepth::TrueColor, out);
    // Pixel (160, 100) lies in a single cell, so only that cell is rewritten; 64 bytes leave room
    // for a cursor move, two true colours and one half block.
    pixels_[100 * 320 + 160] = 15;
    out.clear();
    renderer_.Render(Picture(), {80, 25}, ColorDepth::TrueColor, out);
    EXPECT_EQ(renderer_.CellsLastFrame(), 1u);
    EXPECT_LT(out.size(), 64u) << out; // a move, two colours, one cell
}

TEST_F(HalfBlockPictureTest, NewSizeOrInvalidateRepaintsEverything) {
    std::string out;
    renderer_.Render(Picture(), {80, 25}, ColorDepth::TrueColor, out);
    // A new terminal size, Invalidate and a new colour depth each force every cell to be written
    // again, though the picture is the same.
    renderer_.Render(Picture(), {100, 30}, ColorDepth::TrueColor, out);
    EXPECT_EQ(renderer_.CellsLastFrame(), 100u * 30u);
    renderer_.Invalidate();
    renderer_.Render(Picture(), {100, 30}, ColorDepth::TrueColor, out);
    EXPECT_EQ(renderer_.CellsLastFrame(), 100u * 30u);
    renderer_.Render(Picture(), {100, 30}, ColorDepth::Color256, out);
    EXPECT_EQ(renderer_.CellsLastFrame(), 100u * 30u);
}

TEST_F(HalfBlockPictureTest, BordersAreBlackAndLeavingGoesBelowThePicture) {
    std::string out;
    renderer_.Render(Picture(), {80, 10}, ColorDepth::TrueColor, out);
    // The first cell is border: a black blank.
    EXPECT_EQ(out.substr(0, 26), "\x1b[?25l\x1b[1;1H\x1b[48;2;0;0;0m ");
    std::string leave;
    // Leave resets attributes, shows the cursor again and moves to the first column of the last
    // row, 10, before a line break.
    renderer_.Leave(leave);
    EXPECT_EQ(leave, "\x1b[0m\x1b[?25h\x1b[10;1H\r\n");
}

} // namespace
} // namespace term
