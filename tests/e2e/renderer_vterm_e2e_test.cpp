// What the renderer writes, played into a real terminal emulator, shows
// exactly the grid: every shortcut it takes (skipped cells, relative moves,
// rewritten gaps, line feeds, colour changes) lands where it should.

#include <gtest/gtest.h>

#include <random>

#include "support/terminal/virtual_terminal.hpp"
#include "term/ansi_renderer.hpp"
#include "term/cp437.hpp"

namespace e2e {
namespace {

using harness::Cell;
using harness::VirtualTerminal;

constexpr int kColumns = 40;
constexpr int kRows = 12;

void ExpectShows(const VirtualTerminal& terminal, const term::CellGrid& grid, int frame) {
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const term::Cell want = grid.At(x, y);
            const Cell got = terminal.CellAt(x, y);
            const char32_t glyph = term::Cp437ToUnicode(want.ch);
            ASSERT_EQ(got.codePoint, glyph) << "frame " << frame << " at " << x << "," << y;
            ASSERT_EQ(got.foreground.rgb, term::VgaColor(want.attr & 0x0F))
                << "frame " << frame << " at " << x << "," << y;
            ASSERT_EQ(got.background.rgb, term::VgaColor(want.attr >> 4))
                << "frame " << frame << " at " << x << "," << y;
        }
    }
}

TEST(RendererInTerminalTest, CharactersTypedAndDeletedInsideALineAreShownExactly) {
    VirtualTerminal terminal(kColumns, kRows);
    term::AnsiRenderer renderer(term::ColorDepth::TrueColor);
    term::CellGrid grid(kColumns, kRows);
    std::mt19937 random(99);
    const std::string text = "mov ax, [bx+si+1234h] ; a comment here";
    auto setLine = [&](int y, const std::string& s) {
        for (int x = 0; x < kColumns; ++x) {
            const bool frame = x == 0 || x == kColumns - 1;
            const uint8_t ch =
                frame
                    ? 0xBA
                    : (x - 1 < static_cast<int>(s.size()) ? static_cast<uint8_t>(s[static_cast<size_t>(x - 1)]) : ' ');
            grid.At(x, y) = {ch, static_cast<uint8_t>(frame ? 0x1F : (x % 3 ? 0x1E : 0x1B))};
        }
    };
    std::string line = text;
    setLine(3, line);
    terminal.Write(renderer.Render(grid, {}));
    for (int step = 0; step < 60; ++step) {
        const size_t at = random() % (line.size() + 1);
        if (step % 3 == 2 && !line.empty())
            line.erase(std::min(at, line.size() - 1), 1);
        else
            line.insert(at, 1, static_cast<char>('a' + step % 26));
        if (line.size() > kColumns - 2) line.resize(kColumns - 2);
        setLine(3, line);
        const std::string bytes = renderer.Render(grid, {});
        terminal.Write(bytes);
        ExpectShows(terminal, grid, step);
    }
}

TEST(RendererInTerminalTest, RandomFramesAreShownExactly) {
    VirtualTerminal terminal(kColumns, kRows);
    term::AnsiRenderer renderer(term::ColorDepth::TrueColor);
    term::CellGrid grid(kColumns, kRows);
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> column(0, kColumns - 1);
    std::uniform_int_distribution<int> row(0, kRows - 1);
    std::uniform_int_distribution<int> runLength(1, 12);
    // Few attributes, so runs share colours as real screens do.
    const uint8_t attrs[] = {0x1E, 0x70, 0x07, 0x4F, 0x9F};
    std::uniform_int_distribution<int> attr(0, 4);

    for (int frame = 0; frame < 300; ++frame) {
        const int changes = frame % 10 == 0 ? 40 : 3;
        for (int c = 0; c < changes; ++c) {
            const int y = row(random);
            const int x = column(random);
            const int length = std::min(runLength(random), kColumns - x);
            const uint8_t a = attrs[attr(random)];
            for (int i = 0; i < length; ++i) grid.At(x + i, y) = {static_cast<uint8_t>(byte(random)), a};
        }
        if (frame % 50 == 25) renderer.Invalidate();
        const term::Cursor cursor{{column(random), row(random)}, frame % 3 != 0, frame % 2 == 0};
        terminal.Write(renderer.Render(grid, cursor));
        ExpectShows(terminal, grid, frame);
        if (cursor.visible) {
            ASSERT_EQ(terminal.CursorColumn(), cursor.where.x) << "frame " << frame;
            ASSERT_EQ(terminal.CursorRow(), cursor.where.y) << "frame " << frame;
        }
        ASSERT_EQ(terminal.CursorVisible(), cursor.visible) << "frame " << frame;
        if (HasFatalFailure()) return;
    }
}

TEST(RendererInTerminalTest, BottomRightCellDoesNotScroll) {
    VirtualTerminal terminal(kColumns, kRows);
    terminal.Write("\x1b[?7l"); // as the terminal back end sets it
    term::AnsiRenderer renderer(term::ColorDepth::TrueColor);
    term::CellGrid grid(kColumns, kRows);
    grid.At(0, 0) = {'A', 0x07};
    grid.At(kColumns - 1, kRows - 1) = {'Z', 0x07};
    terminal.Write(renderer.Render(grid, {}));
    grid.At(kColumns - 1, kRows - 1) = {'Y', 0x07};
    terminal.Write(renderer.Render(grid, {}));
    EXPECT_EQ(terminal.CellAt(0, 0).utf8, "A");
    EXPECT_EQ(terminal.CellAt(kColumns - 1, kRows - 1).utf8, "Y");
}

} // namespace
} // namespace e2e
