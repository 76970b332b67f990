// The full-screen picture on a terminal, read back through a terminal emulator.

#include <gtest/gtest.h>

#include "dos/console/screen_renderer.hpp"
#include "support/terminal/virtual_terminal.hpp"

namespace kestrel::dos {
namespace {

using harness::VirtualTerminal;

class ScreenRendererTest : public testing::Test {
protected:
    // Fills every cell with a space in attribute 07h, so each test starts from a blank screen and
    // only the cells it Puts differ. The loop steps by two because each cell is a character byte
    // followed by an attribute byte.
    ScreenRendererTest() {
        for (std::size_t i = 0; i < image_.cells.size(); i += 2) {
            image_.cells[i] = ' ';
            image_.cells[i + 1] = 0x07;
        }
    }
    void Put(int row, int column, uint8_t character, uint8_t attribute) {
        // Cells are stored row by row, two bytes each. For example, row 1, column 1 starts at byte
        // (kColumns + 1) * 2, and its attribute is the byte after it.
        const auto cell = static_cast<std::size_t>(row * TextScreen::kColumns + column) * 2;
        image_.cells[cell] = character;
        image_.cells[cell + 1] = attribute;
    }
    // Feeds the exact bytes the renderer produced into the emulator, so a test can check both the
    // escape output and how a terminal shows it. The default size matches the 25-by-80 screen.
    std::string Render(ScreenRenderer& renderer, TerminalSize size = {25, 80}) {
        std::string out;
        renderer.Render(image_, size, out);
        terminal_.Write(out);
        return out;
    }

    ScreenImage image_;
    VirtualTerminal terminal_{100, 30};
};

TEST_F(ScreenRendererTest, DrawsCharactersInThePcColours) {
    Put(0, 0, 'A', 0x1E);  // yellow on blue
    Put(2, 79, 'Z', 0x4F); // white on red, last column
    // 8Ah sets bit 7, which means blinking while the image's blink flag is on. The low nibble A is
    // light green, ANSI 2 + 8 = 10.
    Put(24, 0, 'B', 0x8A); // blinking light green on black
    image_.cursor = {5, 6};
    ScreenRenderer renderer(ColorDepth::Color16);
    Render(renderer);

    EXPECT_EQ(terminal_.RowTrimmed(0), "A");
    EXPECT_EQ(terminal_.CellAt(0, 0).foreground.index, 11); // bright yellow is ANSI 3 + 8
    EXPECT_EQ(terminal_.CellAt(0, 0).background.index, 4);  // PC blue is ANSI blue
    EXPECT_EQ(terminal_.CellAt(79, 2).codePoint, U'Z');
    EXPECT_EQ(terminal_.CellAt(79, 2).background.index, 1);
    EXPECT_EQ(terminal_.CellAt(0, 24).foreground.index, 10);
    EXPECT_TRUE(terminal_.CellAt(0, 24).blink);
    EXPECT_EQ(terminal_.CursorRow(), 5);
    EXPECT_EQ(terminal_.CursorColumn(), 6);
    EXPECT_TRUE(terminal_.CursorVisible());
}

TEST_F(ScreenRendererTest, BrightBackgroundsWhenBlinkIsOff) {
    // With blink off, bit 7 of C0h brightens the background instead. The background nibble C
    // therefore gives light red, ANSI 1 + 8 = 9, and the cell does not blink.
    Put(1, 1, 'x', 0xC0);
    image_.blink = false;
    ScreenRenderer renderer(ColorDepth::Color16);
    Render(renderer);
    EXPECT_EQ(terminal_.CellAt(1, 1).background.index, 9); // light red
    EXPECT_FALSE(terminal_.CellAt(1, 1).blink);
}

// In true colour the foreground is sent as RGB, so the emulator reports no palette index (-1). PC
// colour 6 is shown as AA5500h rather than as a dark yellow.
TEST_F(ScreenRendererTest, TrueColourUsesThePcPalette) {
    Put(0, 0, 'b', 0x06); // brown, which ANSI yellow would not show
    ScreenRenderer renderer(ColorDepth::TrueColor);
    Render(renderer);
    EXPECT_EQ(terminal_.CellAt(0, 0).foreground.index, -1);
    EXPECT_EQ(terminal_.CellAt(0, 0).foreground.rgb, (term::Rgb{0xAA, 0x55, 0x00}));
}

TEST_F(ScreenRendererTest, RedrawsOnlyWhatChanged) {
    ScreenRenderer renderer(ColorDepth::Color16);
    Render(renderer);
    // The first render writes all 25 × 80 = 2000 cells. After one Put only that cell is rewritten,
    // and a render with no change writes nothing.
    EXPECT_EQ(renderer.CellsWritten(), 2000u);
    Put(10, 40, '*', 0x70);
    Render(renderer);
    EXPECT_EQ(renderer.CellsWritten(), 1u);
    EXPECT_EQ(terminal_.CellAt(40, 10).codePoint, U'*');
    Render(renderer);
    EXPECT_EQ(renderer.CellsWritten(), 0u);
}

TEST_F(ScreenRendererTest, HiddenCursorAndSmallTerminals) {
    image_.cursorVisible = false;
    Put(24, 79, '#', 0x07);
    ScreenRenderer renderer(ColorDepth::Color16);
    // The image is 25 by 80 but the terminal is only 20 by 60, so just 1200 cells are written. The
    // '#' at row 24, column 79 lies outside the terminal and is never drawn.
    Render(renderer, {20, 60});
    EXPECT_FALSE(terminal_.CursorVisible());
    EXPECT_EQ(renderer.CellsWritten(), 20u * 60u); // nothing beyond the terminal's edge
}

TEST_F(ScreenRendererTest, LeavingRestoresColoursAndPlacesTheCursorBelow) {
    Put(3, 0, 'q', 0x1F);
    image_.cursor = {3, 5};
    ScreenRenderer renderer(ColorDepth::Color16);
    Render(renderer);
    std::string out;
    // The cursor was on row 3, which was drawn white on blue. After Leave, the next text starts at
    // column 0 of row 4 in default colours, with the cursor shown.
    renderer.Leave({25, 80}, out);
    terminal_.Write(out + "$");
    EXPECT_EQ(terminal_.CursorRow(), 4);
    EXPECT_EQ(terminal_.CellAt(0, 4).codePoint, U'$');
    EXPECT_TRUE(terminal_.CellAt(0, 4).background.isDefault);
    EXPECT_TRUE(terminal_.CursorVisible());
}

} // namespace
} // namespace kestrel::dos
