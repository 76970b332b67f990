// What the renderer writes, played into a real terminal emulator, shows
// exactly the grid: every shortcut it takes (skipped cells, relative moves,
// rewritten gaps, line feeds, colour changes) lands where it should.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "support/terminal/virtual_terminal.hpp"
#include "term/ansi_renderer.hpp"
#include "term/cp437.hpp"

namespace e2e {
namespace {

using harness::Cell;
using harness::VirtualTerminal;

constexpr int kColumns = 40;
constexpr int kRows = 12;

// What a user sees: every character in its colours, where a blank shows
// only its background, except under the cursor, which some terminals draw
// in the colours of its cell.
void ExpectShows(const VirtualTerminal& terminal, const term::CellGrid& grid, int frame,
                 const term::Cursor& cursor = {}) {
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const term::Cell want = grid.At(x, y);
            const Cell got = terminal.CellAt(x, y);
            const char32_t glyph = term::Cp437ToUnicode(want.ch);
            ASSERT_EQ(got.codePoint, glyph) << "frame " << frame << " at " << x << "," << y;
            const bool underCursor = cursor.visible && cursor.where == term::Point{x, y};
            if (want.ch != ' ' || underCursor) {
                ASSERT_EQ(got.foreground.rgb, term::VgaColor(want.attr & 0x0F))
                    << "frame " << frame << " at " << x << "," << y;
            }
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

// The renderer's shortcuts that a terminal may or may not allow.
struct Shortcuts {
    const char* name;
    bool erase;
    bool cursorSave;
};

class RandomFramesTest : public ::testing::TestWithParam<Shortcuts> {};

TEST_P(RandomFramesTest, AreShownExactly) {
    VirtualTerminal terminal(kColumns, kRows);
    term::AnsiRenderer renderer(term::ColorDepth::TrueColor);
    renderer.AllowErase(GetParam().erase);
    renderer.AllowCursorSave(GetParam().cursorSave);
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
            const int length = std::min(runLength(random) * (c % 4 == 0 ? 4 : 1), kColumns - x);
            const uint8_t a = attrs[attr(random)];
            // Some runs are blanks, as the ends of lines and empty windows are.
            const bool blanks = c % 3 == 0;
            for (int i = 0; i < length; ++i)
                grid.At(x + i, y) = {blanks ? uint8_t{' '} : static_cast<uint8_t>(byte(random)), a};
        }
        if (frame % 50 == 25) renderer.Invalidate();
        const term::Cursor cursor{{column(random), row(random)}, frame % 3 != 0, frame % 2 == 0};
        terminal.Write(renderer.Render(grid, cursor));
        ExpectShows(terminal, grid, frame, cursor);
        if (cursor.visible) {
            ASSERT_EQ(terminal.CursorColumn(), cursor.where.x) << "frame " << frame;
            ASSERT_EQ(terminal.CursorRow(), cursor.where.y) << "frame " << frame;
        }
        ASSERT_EQ(terminal.CursorVisible(), cursor.visible) << "frame " << frame;
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(RendererInTerminalTest, RandomFramesTest,
                         ::testing::Values(Shortcuts{"Writing", false, false}, Shortcuts{"Erasing", true, false},
                                           Shortcuts{"SavingTheCursor", false, true},
                                           Shortcuts{"ErasingAndSavingTheCursor", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row as an editor window lays it out: desktop, frame, the text, a comment
// held at its column by a tab, the scroll bar, frame, desktop beyond.
struct WindowRow {
    const char* name;
    int left;          // the window's left frame column
    int right;         // its right frame column
    int commentColumn; // where the tab puts the comment; 0: no comment
    int typeFrom;      // typing happens at random columns from here...
    int typeTo;        // ...to here, inside the text
};

class TypingInAWindowTest : public ::testing::TestWithParam<std::tuple<WindowRow, bool>> {};

TEST_P(TypingInAWindowTest, EveryTypedAndDeletedCharacterIsShownExactly) {
    const auto [layout, shortcuts] = GetParam();
    VirtualTerminal terminal(kColumns, kRows);
    terminal.Write("\x1b[?7l");
    term::AnsiRenderer renderer(term::ColorDepth::TrueColor);
    renderer.AllowErase(shortcuts);
    renderer.AllowCursorSave(shortcuts);
    term::CellGrid grid(kColumns, kRows);
    const int y = 4;
    const auto draw = [&](const std::string& code) {
        for (int x = 0; x < kColumns; ++x) grid.At(x, y) = {0xB1, 0x17}; // desktop
        grid.At(layout.left, y) = {0xBA, 0x1F};
        grid.At(layout.right, y) = {0xBA, 0x1F};
        grid.At(layout.right - 1, y) = {0xB1, 0x31}; // scroll bar
        const int textEnd = layout.right - 1;
        std::string text = code;
        if (layout.commentColumn > 0) {
            const int padTo = layout.commentColumn - layout.left - 1;
            if (static_cast<int>(text.size()) < padTo) text.resize(static_cast<size_t>(padTo), ' ');
            text += "; kept";
        }
        for (int x = layout.left + 1; x < textEnd; ++x) {
            const size_t i = static_cast<size_t>(x - layout.left - 1);
            const bool comment = layout.commentColumn > 0 && x >= layout.commentColumn;
            grid.At(x, y) = {i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{' '},
                             static_cast<uint8_t>(comment ? 0x13 : 0x1E)};
        }
    };
    std::mt19937 random(7);
    std::string code = "mov ax,bx";
    draw(code);
    terminal.Write(renderer.Render(grid, {}));
    const size_t room = static_cast<size_t>(layout.typeTo - layout.left - 1);
    for (int step = 0; step < 80; ++step) {
        const size_t lowest = static_cast<size_t>(layout.typeFrom - layout.left - 1);
        const size_t at = std::min(code.size(), lowest + random() % (code.size() + 1 - std::min(code.size(), lowest)));
        if ((step % 4 == 3 || code.size() >= room) && at < code.size())
            code.erase(at, 1);
        else if (code.size() < room)
            code.insert(at, 1, static_cast<char>('a' + step % 26));
        draw(code);
        // The caret after the typed character, and a line:column indicator
        // further down that changes with it, in colours of its own.
        const std::string place = std::to_string(at + 1);
        for (size_t i = 0; i < 4; ++i)
            grid.At(3 + static_cast<int>(i),
                    kRows - 2) = {i < place.size() ? static_cast<uint8_t>(place[i]) : uint8_t{0xCD}, 0x1F};
        const term::Cursor caret{{layout.left + 2 + static_cast<int>(at), y}, true, step % 8 == 0};
        terminal.Write(renderer.Render(grid, caret));
        ExpectShows(terminal, grid, step, caret);
        ASSERT_EQ(terminal.CursorColumn(), caret.where.x) << "step " << step;
        ASSERT_EQ(terminal.CursorRow(), caret.where.y) << "step " << step;
        if (HasFatalFailure()) return;
    }
}

constexpr WindowRow kWindowRows[] = {
    {"BeforeATab", 2, 37, 20, 3, 18},
    {"AtTheRightEdgeBesideTheScrollBar", 2, 37, 0, 28, 35},
    {"InANarrowWindow", 10, 28, 20, 11, 19},
    {"InANarrowWindowWithoutComment", 10, 28, 0, 11, 26},
};

INSTANTIATE_TEST_SUITE_P(RendererInTerminalTest, TypingInAWindowTest,
                         ::testing::Combine(::testing::ValuesIn(kWindowRows), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "ErasingAndSavingTheCursor" : "Writing");
                         });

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
