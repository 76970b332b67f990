#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "term/ansi_renderer.hpp"

namespace term {
namespace {

constexpr Cursor kHidden{};

size_t Count(const std::string& haystack, const std::string& needle) {
    size_t count = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
    return count;
}

// An 80x25 screen of grey blanks, already drawn once.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { renderer_.Render(grid_, kHidden); }

    void Fill(int x, int y, int length, char ch, uint8_t attr) {
        for (int i = 0; i < length; ++i) grid_.At(x + i, y) = {static_cast<uint8_t>(ch), attr};
    }

    CellGrid grid_{80, 25};
    AnsiRenderer renderer_;
};

TEST_F(RendererTest, FirstFrameDrawsEveryCell) {
    AnsiRenderer fresh;
    const std::string out = fresh.Render(grid_, kHidden);
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_EQ(fresh.Counters().fullRedraws, 1u);
    EXPECT_EQ(fresh.Counters().cellsWritten, 80u * 25u);
    EXPECT_EQ(fresh.Counters().cellsSkipped, 0u);
    // One colour for the whole screen, rows joined by CR LF rather than moves.
    EXPECT_EQ(Count(out, "m"), 2u);
    EXPECT_EQ(Count(out, "\r\n"), 24u);
}

TEST_F(RendererTest, UnchangedFrameWritesNothing) {
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "");
    EXPECT_EQ(renderer_.Counters().cellsSkipped, 80u * 25u);
}

TEST_F(RendererTest, OneCellChangeIsAMoveAndACharacter) {
    grid_.At(40, 12) = {'X', 0x07};
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "\x1b[13;41HX");
}

TEST_F(RendererTest, OneCellChangeWithNewColoursAndVisibleCursorStaysSmall) {
    renderer_.Render(grid_, {{0, 0}, true, false});
    grid_.At(40, 12) = {0xB1, 0x4F};
    const std::string out = renderer_.Render(grid_, {{0, 0}, true, false});
    EXPECT_EQ(out, "\x1b[13;41H\x1b[97;41m\xe2\x96\x92\x1b[H");
    EXPECT_LT(out.size(), 32u);
    EXPECT_EQ(renderer_.Counters().cellsWritten, 80u * 25u + 1u);
}

TEST_F(RendererTest, AdjacentChangesShareOneMove) {
    Fill(10, 3, 3, 'a', 0x07);
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "\x1b[4;11Haaa");
}

TEST_F(RendererTest, ShortGapIsRewrittenInsteadOfMoved) {
    grid_.At(10, 0) = {'A', 0x07};
    grid_.At(12, 0) = {'C', 0x07};
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "\x1b[1;11HA C");
}

TEST_F(RendererTest, LongGapIsSkippedWithARelativeMove) {
    grid_.At(10, 0) = {'A', 0x07};
    grid_.At(30, 0) = {'B', 0x07};
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "\x1b[1;11HA\x1b[19CB");
}

TEST_F(RendererTest, NextRowIsReachedWithLineFeed) {
    grid_.At(0, 5) = {'A', 0x07};
    grid_.At(0, 6) = {'B', 0x07};
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "\x1b[6HA\r\nB");
}

TEST_F(RendererTest, ColourIsSetOnlyWhenTheAttributeChanges) {
    // A menu highlight moving right: two runs of 20 cells swap colours.
    Fill(0, 0, 20, 'm', 0x70);
    Fill(20, 0, 20, 'n', 0x20);
    renderer_.Render(grid_, kHidden);
    Fill(0, 0, 20, 'm', 0x20);
    Fill(20, 0, 20, 'n', 0x70);
    // The pen is still green from the last frame and the cursor on this row.
    const std::string out = renderer_.Render(grid_, kHidden);
    EXPECT_EQ(out, "\r" + std::string(20, 'm') + "\x1b[47m" + std::string(20, 'n'));
}

TEST_F(RendererTest, Cp437IsWrittenAsUtf8) {
    grid_.At(0, 0) = {0xC9, 0x07}; // double top-left corner
    grid_.At(1, 0) = {0x01, 0x07}; // smiling face, not a control byte
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "\x1b[H\xe2\x95\x94\xe2\x98\xba");
}

TEST_F(RendererTest, CursorIsPlacedShapedAndShownOnlyWhenItChanges) {
    EXPECT_EQ(renderer_.Render(grid_, {{5, 3}, true, false}), "\x1b[4;6H\x1b[3 q\x1b[?25h");
    EXPECT_EQ(renderer_.Render(grid_, {{5, 3}, true, false}), "");
    // Two blanks are shorter than a move over them.
    EXPECT_EQ(renderer_.Render(grid_, {{7, 3}, true, false}), "  ");
    EXPECT_EQ(renderer_.Render(grid_, {{20, 3}, true, false}), "\x1b[13C");
    EXPECT_EQ(renderer_.Render(grid_, {{20, 3}, true, true}), "\x1b[1 q");
    EXPECT_EQ(renderer_.Render(grid_, {{20, 3}, false, true}), "\x1b[?25l");
    // Outside the screen it cannot be shown.
    EXPECT_EQ(renderer_.Render(grid_, {{80, 3}, true, true}), "");
}

TEST_F(RendererTest, TypingAtTheCursorNeedsNoMoveBack) {
    renderer_.Render(grid_, {{10, 2}, true, false});
    grid_.At(10, 2) = {'q', 0x07};
    EXPECT_EQ(renderer_.Render(grid_, {{11, 2}, true, false}), "q");
}

TEST_F(RendererTest, TextMovedByATypedCharacterIsShiftedByTheTerminal) {
    const std::string line = "mov ax, [bx+si] ; comment";
    for (size_t i = 0; i < line.size(); ++i)
        grid_.At(static_cast<int>(i) + 2, 5) = {static_cast<uint8_t>(line[i]), 0x1E};
    renderer_.Render(grid_, kHidden);
    // 'x' typed at column 6: everything after it moves one column right.
    const std::string typed = line.substr(0, 4) + "x" + line.substr(4);
    for (size_t i = 0; i < typed.size(); ++i)
        grid_.At(static_cast<int>(i) + 2, 5) = {static_cast<uint8_t>(typed[i]), 0x1E};
    const std::string out = renderer_.Render(grid_, kHidden);
    EXPECT_EQ(Count(out, "\x1b[@"), 1u) << out;
    EXPECT_LT(out.size(), 20u) << out;
    // And deleted again: the terminal closes the gap.
    for (size_t i = 0; i < line.size(); ++i)
        grid_.At(static_cast<int>(i) + 2, 5) = {static_cast<uint8_t>(line[i]), 0x1E};
    grid_.At(static_cast<int>(line.size()) + 2, 5) = {' ', 0x07};
    const std::string back = renderer_.Render(grid_, kHidden);
    EXPECT_EQ(Count(back, "\x1b[P"), 1u) << back;
    EXPECT_LT(back.size(), 30u) << back;
}

TEST_F(RendererTest, RunsOfBlanksAreErasedWhereTheTerminalPaintsThem) {
    Fill(0, 3, 80, 'a', 0x1E);
    renderer_.Render(grid_, kHidden);
    AnsiRenderer erasing;
    erasing.AllowErase(true);
    erasing.Render(grid_, kHidden);

    // To the row's end: erase to end of line.
    Fill(10, 3, 70, ' ', 0x1E);
    const std::string toEnd = erasing.Render(grid_, kHidden);
    EXPECT_EQ(Count(toEnd, "\x1b[K"), 1u) << toEnd;
    EXPECT_LT(toEnd.size(), 20u) << toEnd;
    EXPECT_EQ(Count(renderer_.Render(grid_, kHidden), "\x1b[K"), 0u);

    // Inside the row: erase characters, then go on past them.
    Fill(0, 3, 80, 'b', 0x1E);
    erasing.Render(grid_, kHidden);
    Fill(10, 3, 30, ' ', 0x4F);
    const std::string inside = erasing.Render(grid_, kHidden);
    EXPECT_EQ(Count(inside, "\x1b[30X"), 1u) << inside;

    // A short run is cheaper to write.
    Fill(50, 3, 3, ' ', 0x4F);
    EXPECT_EQ(Count(erasing.Render(grid_, kHidden), "X"), 0u);

    // Where rows do not reach the terminal's edge, nothing is erased beyond them.
    erasing.AllowRowShifts(false);
    Fill(0, 3, 80, 'c', 0x1E);
    erasing.Render(grid_, kHidden);
    Fill(10, 3, 70, ' ', 0x1E);
    const std::string narrow = erasing.Render(grid_, kHidden);
    EXPECT_EQ(Count(narrow, "\x1b[K"), 0u) << narrow;
    EXPECT_EQ(Count(narrow, "\x1b[70X"), 1u) << narrow;
}

TEST_F(RendererTest, TheCursorComesBackWithItsPenByTheSavedCursor) {
    AnsiRenderer saving;
    saving.AllowCursorSave(true);
    Fill(0, 3, 20, 'a', 0x1E);
    saving.Render(grid_, {{5, 3}, true, false});
    // A character typed at the caret and a digit of a far indicator: the
    // terminal keeps the caret's place and pen while the digit is written.
    grid_.At(5, 3) = {'x', 0x1E};
    grid_.At(70, 24) = {'6', 0x1F};
    const std::string out = saving.Render(grid_, {{6, 3}, true, false});
    EXPECT_EQ(Count(out, "\x1b"
                         "7"),
              1u)
        << out;
    EXPECT_EQ(Count(out, "\x1b"
                         "8"),
              1u)
        << out;
    EXPECT_EQ(out.rfind("\x1b"
                        "8"),
              out.size() - 2)
        << out;
    // The pen came back too: the next character needs no colour.
    grid_.At(6, 3) = {'y', 0x1E};
    grid_.At(70, 24) = {'7', 0x1F};
    const std::string next = saving.Render(grid_, {{7, 3}, true, false});
    EXPECT_EQ(next.substr(0, 1), "y") << next;
    // Without it, the way back is a move.
    AnsiRenderer moving;
    moving.Render(grid_, {{7, 3}, true, false});
    grid_.At(7, 3) = {'z', 0x1E};
    grid_.At(70, 24) = {'8', 0x1F};
    const std::string moved = moving.Render(grid_, {{8, 3}, true, false});
    EXPECT_EQ(Count(moved, "\x1b"
                           "7"),
              0u)
        << moved;
    EXPECT_GT(moved.size(), out.size()) << moved;
}

TEST_F(RendererTest, ABlankKeepsThePensForegroundExceptUnderTheCursor) {
    // "mov ax": the space between the words is another colour in the grid,
    // but only its background shows.
    const auto put = [&](int x, char ch, uint8_t attr) { grid_.At(x, 4) = {static_cast<uint8_t>(ch), attr}; };
    put(10, 'm', 0x1E), put(11, 'o', 0x1E), put(12, 'v', 0x1E), put(13, ' ', 0x17), put(14, 'a', 0x1E);
    std::string out = renderer_.Render(grid_, kHidden);
    EXPECT_NE(out.find("mov a"), std::string::npos) << out;
    // The colours the blank was written in stand for the ones it should have.
    grid_.At(13, 4) = {' ', 0x1C};
    EXPECT_EQ(renderer_.Render(grid_, kHidden), "");
    // Under the cursor the blank has its exact colours.
    out = renderer_.Render(grid_, {{13, 4}, true, true});
    EXPECT_NE(out.find(" "), std::string::npos) << out;
    EXPECT_NE(out.find("91m"), std::string::npos) << out;
    // Another background is another blank.
    grid_.At(20, 4) = {' ', 0x2E};
    EXPECT_NE(renderer_.Render(grid_, {{13, 4}, true, true}).find("42m"), std::string::npos);
}

TEST_F(RendererTest, MonochromeNeverErases) {
    AnsiRenderer mono(ColorDepth::Monochrome);
    mono.AllowErase(true);
    mono.Render(grid_, kHidden);
    Fill(0, 3, 80, 'a', 0x70);
    mono.Render(grid_, kHidden);
    Fill(0, 3, 80, ' ', 0x70);
    const std::string out = mono.Render(grid_, kHidden);
    EXPECT_EQ(Count(out, "\x1b[K"), 0u);
    EXPECT_EQ(Count(out, "X"), 0u);
}

// A character typed inside a line of an editor window and deleted again:
// the terminal may shift the text, but only if what the shift pushes out of
// place (a comment held by a tab, the scroll bar, the frame, the desktop)
// does not then cost more to repair than the shift saves.
struct TypedInWindow {
    const char* name;
    ColorDepth depth;
    int left, right;   // the window's frame columns
    int commentColumn; // 0: no comment
    int typedAt;       // the column where the character goes in
    const char* code;
    bool shiftPays;
};

class TypedCharacterCostTest : public ::testing::TestWithParam<TypedInWindow> {
protected:
    // The bytes of typing the character, then of deleting it.
    std::pair<size_t, size_t> Cost(bool shifts) const {
        const TypedInWindow& c = GetParam();
        CellGrid grid(80, 25);
        AnsiRenderer renderer(c.depth);
        renderer.AllowRowShifts(shifts);
        const int y = 6;
        const auto draw = [&](const std::string& code) {
            for (int x = 0; x < 80; ++x) grid.At(x, y) = {0xB1, 0x17};
            grid.At(c.left, y) = {0xBA, 0x1F};
            grid.At(c.right, y) = {0xBA, 0x1F};
            grid.At(c.right - 1, y) = {0xB1, 0x31};
            const std::string_view note = "; the loop counter";
            for (int x = c.left + 1; x < c.right - 1; ++x) {
                const size_t i = static_cast<size_t>(x - c.left - 1);
                const bool comment = c.commentColumn > 0 && x >= c.commentColumn;
                const size_t inNote = static_cast<size_t>(x - c.commentColumn);
                uint8_t ch = i < code.size() ? static_cast<uint8_t>(code[i]) : ' ';
                if (comment) ch = inNote < note.size() ? static_cast<uint8_t>(note[inNote]) : ' ';
                grid.At(x, y) = {ch, static_cast<uint8_t>(comment ? 0x13 : 0x1E)};
            }
        };
        std::string code = c.code;
        const size_t at = static_cast<size_t>(c.typedAt - c.left - 1);
        draw(code);
        renderer.Render(grid, {{c.typedAt, y}, true, false});
        code.insert(at, 1, 'x');
        draw(code);
        const size_t typed = renderer.Render(grid, {{c.typedAt + 1, y}, true, false}).size();
        code.erase(at, 1);
        draw(code);
        const size_t deleted = renderer.Render(grid, {{c.typedAt, y}, true, false}).size();
        return {typed, deleted};
    }
};

TEST_P(TypedCharacterCostTest, ShiftsOnlyWhenItPays) {
    const auto [typedShifting, deletedShifting] = Cost(true);
    const auto [typedWriting, deletedWriting] = Cost(false);
    EXPECT_LE(typedShifting, typedWriting);
    EXPECT_LE(deletedShifting, deletedWriting);
    if (GetParam().shiftPays) {
        EXPECT_LT(typedShifting, typedWriting);
        EXPECT_LT(deletedShifting, deletedWriting);
    }
}

constexpr const char* kShortLine = "mov cx, word [bp+si+4]";
constexpr const char* kLongLine = "db 'a long string of text that runs on and on across the window', 0";

INSTANTIATE_TEST_SUITE_P(
    RendererTest, TypedCharacterCostTest,
    ::testing::Values(TypedInWindow{"BeforeATabHeldComment", ColorDepth::Color256, 0, 79, 40, 5, kShortLine, false},
                      TypedInWindow{"BesideTheScrollBar", ColorDepth::Color256, 0, 79, 0, 5, kShortLine, false},
                      TypedInWindow{"InANarrowWindow", ColorDepth::Color256, 20, 60, 0, 25, kShortLine, false},
                      TypedInWindow{"InANarrowWindowBeforeAComment", ColorDepth::TrueColor, 20, 60, 50, 25, kShortLine,
                                    false},
                      TypedInWindow{"LongLineIn16Colours", ColorDepth::Color16, 0, 79, 0, 4, kLongLine, true},
                      TypedInWindow{"LongLineBeforeAComment", ColorDepth::Color16, 0, 79, 72, 4, kLongLine, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, InvalidateAndResizeRedrawEverything) {
    renderer_.Invalidate();
    renderer_.Render(grid_, kHidden);
    EXPECT_EQ(renderer_.Counters().fullRedraws, 2u);

    CellGrid taller(80, 50);
    renderer_.Render(taller, kHidden);
    EXPECT_EQ(renderer_.Counters().fullRedraws, 3u);
    EXPECT_EQ(renderer_.Render(taller, kHidden), "");
}

TEST_F(RendererTest, ChangingColourDepthRedrawsInTheNewColours) {
    renderer_.SetColorDepth(ColorDepth::TrueColor);
    const std::string out = renderer_.Render(grid_, kHidden);
    EXPECT_NE(out.find("38;2;170;170;170;48;2;0;0;0m"), std::string::npos);
    EXPECT_EQ(renderer_.Counters().fullRedraws, 2u);
}

TEST_F(RendererTest, CountersAddUp) {
    grid_.At(1, 1) = {'z', 0x07};
    const std::string out = renderer_.Render(grid_, kHidden);
    const RenderCounters& c = renderer_.Counters();
    EXPECT_EQ(c.flushes, 2u);
    EXPECT_EQ(c.cellsWritten + c.cellsSkipped, 2u * 80u * 25u);
    EXPECT_EQ(c.cellsSkipped, 80u * 25u - 1u);
    AnsiRenderer fresh;
    const std::string first = fresh.Render(grid_, kHidden);
    EXPECT_EQ(fresh.Counters().bytesWritten, first.size());
}

} // namespace
} // namespace term
