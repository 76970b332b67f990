// The position helpers over the gap buffer: every case runs with the gap at
// the start, in the middle and at the end of the text, since the answers must
// not depend on where the gap is.

#include <functional>

#include "editor/text_editor.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

using Helper = std::function<int(const TTextEditor&, uint16_t)>;

// name is printed with each failure, p is the offset handed to the helper, and expected is its
// answer.
struct PositionCase {
    const char* name;
    std::string_view text;
    uint16_t p;
    int expected;
};

// The editor is built once, and only SetSelection moves between the runs. It places the gap at
// offset 0, near the middle and at the end, and the helper must give the same answer each time.
void CheckAtEveryGap(const Helper& helper, const PositionCase& c) {
    auto e = MakeEditor(c.text);
    const uint16_t len = e->TextLen;
    // The middle gap never splits a CR LF pair: there a line starts at the LF.
    uint16_t middle = static_cast<uint16_t>(len / 2);
    // For "abc\r\ndef", len 8 gives middle 4, which falls between the CR at 3 and the LF at 4, so
    // the gap moves to 5.
    if (middle > 0 && c.text[middle - 1] == '\r' && c.text[middle] == '\n') ++middle;
    for (uint16_t gap : {uint16_t{0}, middle, len}) {
        e->SetSelection(gap, gap, false);
        EXPECT_EQ(helper(*e, c.p), c.expected) << c.name << " with the gap at " << gap;
    }
}

class LineStartTest : public EditorTest, public ::testing::WithParamInterface<PositionCase> {};
TEST_P(LineStartTest, Answers) {
    // A CR LF pair or a lone CR ends a line, but a lone LF does not. The CR belongs to the line it
    // ends, so offset 3 of "abc\r\ndef" still gives 0.
    CheckAtEveryGap([](const TTextEditor& e, uint16_t p) { return e.LineStartOf(p); }, GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Positions, LineStartTest,
    ::testing::Values(PositionCase{"empty text", "", 0, 0}, PositionCase{"first line", "abc\r\ndef", 2, 0},
                      PositionCase{"line start itself", "abc\r\ndef", 5, 5},
                      PositionCase{"second line", "abc\r\ndef", 7, 5}, PositionCase{"end of text", "abc\r\ndef", 8, 5},
                      PositionCase{"at the CR", "abc\r\ndef", 3, 0}, PositionCase{"empty last line", "abc\r\n", 5, 5},
                      PositionCase{"lone CR", "ab\rcd", 4, 3}, PositionCase{"lone LF is a character", "ab\ncd", 4, 0},
                      PositionCase{"blank lines", "\r\n\r\n\r\nx", 6, 6}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes an underscore; "at the CR" becomes at_the_CR.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class LineEndTest : public EditorTest, public ::testing::WithParamInterface<PositionCase> {};
TEST_P(LineEndTest, Answers) {
    // LineEndOf gives the offset of the ending CR or of the text end: 3 for the first line of
    // "abc\r\ndef", 8 for its last, and 5 for "ab\ncd", whose LF ends nothing.
    CheckAtEveryGap([](const TTextEditor& e, uint16_t p) { return e.LineEndOf(p); }, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Positions, LineEndTest,
                         ::testing::Values(PositionCase{"empty", "", 0, 0}, PositionCase{"first", "abc\r\ndef", 1, 3},
                                           PositionCase{"at CR", "abc\r\ndef", 3, 3},
                                           PositionCase{"last", "abc\r\ndef", 6, 8},
                                           PositionCase{"lf only", "ab\ncd", 0, 5},
                                           PositionCase{"end", "abc\r\n", 5, 5}));

class NextCharTest : public EditorTest, public ::testing::WithParamInterface<PositionCase> {};
TEST_P(NextCharTest, Answers) {
    // A CR LF pair is one step, so from 1 in "a\r\nb" the next character is at 3. A lone CR or LF
    // is one byte, and at the text end the offset stays put.
    CheckAtEveryGap([](const TTextEditor& e, uint16_t p) { return e.NextCharOf(p); }, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Positions, NextCharTest,
                         ::testing::Values(PositionCase{"plain", "abc", 0, 1}, PositionCase{"end stays", "abc", 3, 3},
                                           PositionCase{"CR LF is one step", "a\r\nb", 1, 3},
                                           PositionCase{"CR alone", "a\rb", 1, 2}, PositionCase{"CR last", "a\r", 1, 2},
                                           PositionCase{"LF alone", "a\nb", 1, 2}));

class PrevCharTest : public EditorTest, public ::testing::WithParamInterface<PositionCase> {};
TEST_P(PrevCharTest, Answers) {
    // The mirror of NextCharOf: stepping back over a CR LF pair lands on the CR, and offset 0
    // stays 0.
    CheckAtEveryGap([](const TTextEditor& e, uint16_t p) { return e.PrevCharOf(p); }, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Positions, PrevCharTest,
                         ::testing::Values(PositionCase{"start", "abc", 0, 0}, PositionCase{"one", "abc", 1, 0},
                                           PositionCase{"plain", "abc", 3, 2},
                                           PositionCase{"CR LF is one step", "a\r\nb", 3, 1},
                                           PositionCase{"CR LF at start", "\r\nb", 2, 0},
                                           PositionCase{"LF alone", "a\nb", 2, 1}));

// The lines of "ab\r\ncd\r\nef" start at 0, 4 and 8, and the text ends at 10. From 5 the next line
// is 8 and the previous is 4, packed as 804; from the line start 4 the previous step goes to 0.
class LineStepTest : public EditorTest, public ::testing::WithParamInterface<PositionCase> {};
TEST_P(LineStepTest, NextAndPrevious) {
    const PositionCase& c = GetParam();
    // expected packs next * 100 + previous; from inside a line the previous
    // line step lands on the line's own start.
    CheckAtEveryGap([](const TTextEditor& e, uint16_t p) { return e.NextLineOf(p) * 100 + e.PrevLineOf(p); }, c);
}
INSTANTIATE_TEST_SUITE_P(Positions, LineStepTest,
                         ::testing::Values(PositionCase{"first line", "ab\r\ncd\r\nef", 1, 4 * 100 + 0},
                                           PositionCase{"middle line", "ab\r\ncd\r\nef", 5, 8 * 100 + 4},
                                           PositionCase{"middle line start", "ab\r\ncd\r\nef", 4, 8 * 100 + 0},
                                           PositionCase{"last line", "ab\r\ncd\r\nef", 9, 10 * 100 + 8},
                                           PositionCase{"last line start", "ab\r\ncd\r\nef", 8, 10 * 100 + 4}));

struct ColumnCase {
    std::string_view text;
    uint16_t p;
    int column;
};

class ColumnTest : public EditorTest, public ::testing::WithParamInterface<ColumnCase> {};
// ColumnAt counts display columns from the line start given first, with each tab moving to the
// next multiple of 8, and OffsetAtColumn is checked as its inverse. For "a\t\tb" at 3: a gives 1,
// the first tab 8, the second 16.
TEST_P(ColumnTest, ColumnAtAndBack) {
    const ColumnCase& c = GetParam();
    auto e = MakeEditor(c.text);
    EXPECT_EQ(e->ColumnAt(0, c.p), c.column);
    EXPECT_EQ(e->OffsetAtColumn(0, c.column), c.p);
}
INSTANTIATE_TEST_SUITE_P(Positions, ColumnTest,
                         ::testing::Values(ColumnCase{"abc", 2, 2}, ColumnCase{"\tx", 1, 8}, ColumnCase{"ab\tx", 3, 8},
                                           ColumnCase{"abcdefgh\tx", 9, 16}, ColumnCase{"a\t\tb", 3, 16},
                                           ColumnCase{"ab\r\ncd", 2, 2}));

// The tab at offset 2 spans columns 2 to 7, so any column inside it maps back to the tab's own
// offset.
TEST_F(EditorTest, OffsetAtColumnInsideATabIsTheTab) {
    auto e = MakeEditor("ab\tx");
    for (int column = 3; column < 8; ++column) EXPECT_EQ(e->OffsetAtColumn(0, column), 2) << column;
}

TEST_F(EditorTest, OffsetAtColumnStopsAtLineEndAndTextEnd) {
    // A column past the end is clamped: on the first line to the CR at 2, on the last line to the
    // text end at 6.
    auto e = MakeEditor("ab\r\ncd");
    EXPECT_EQ(e->OffsetAtColumn(0, 40), 2);
    EXPECT_EQ(e->OffsetAtColumn(4, 40), 6);
}

struct MoveCase {
    std::string_view text;
    uint16_t p;
    // The number of lines to move, negative for up. Moving past either end clamps to offset 0 or
    // to the text end.
    int count;
    uint16_t expected;
};

class MoveLinesTest : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};
TEST_P(MoveLinesTest, KeepsTheColumn) {
    // MoveLines keeps the display column. Moving two lines down from 3 in "abcd\r\nefgh\r\nij",
    // column 3 lies past the short last line "ij" at 12, so the result is its end, 14. Each case
    // runs with the gap at both ends.
    const MoveCase& c = GetParam();
    auto e = MakeEditor(c.text);
    for (uint16_t gap : {uint16_t{0}, e->TextLen}) {
        e->SetSelection(gap, gap, false);
        EXPECT_EQ(e->MoveLines(c.p, c.count), c.expected) << c.text << " from " << c.p << " by " << c.count;
    }
}
// From 2 in "\tab\r\nxxxxxxxxxx" the column is 9 (the tab reaches 8, then a), so the next line,
// starting at 5, gives 14. Column 4 on the line "\tab" snaps to the tab at 12.
INSTANTIATE_TEST_SUITE_P(
    Positions, MoveLinesTest,
    ::testing::Values(MoveCase{"abcd\r\nefgh\r\nij", 2, 1, 8}, MoveCase{"abcd\r\nefgh\r\nij", 8, -1, 2},
                      MoveCase{"abcd\r\nefgh\r\nij", 3, 2, 14},  // column beyond the short last line
                      MoveCase{"abcd\r\nefgh\r\nij", 13, 1, 14}, // down from the last line: end of text
                      MoveCase{"abcd\r\nefgh\r\nij", 2, -1, 0},  // up from the first line: offset 0
                      MoveCase{"abcd\r\nefgh\r\nij", 2, -5, 0}, MoveCase{"abcd\r\nefgh\r\nij", 2, 9, 14},
                      MoveCase{"abcd\r\nefgh", 3, 0, 3}, MoveCase{"\tab\r\nxxxxxxxxxx", 2, 1, 14},
                      MoveCase{"xxxxxxxxxx\r\n\tab", 4, 1, 12})); // column 4 lies inside the tab

struct WordCase {
    std::string_view text;
    uint16_t p;
    uint16_t left;
    uint16_t right;
};

class WordTest : public EditorTest, public ::testing::WithParamInterface<WordCase> {};
// Spaces and line breaks split words but punctuation does not, so "ax,bx" is one word. From 4,
// word right goes to the text end at 9; from 0 in "a\r\nb" it stops at the next line's start, 3.
TEST_P(WordTest, LeftAndRight) {
    const WordCase& c = GetParam();
    auto e = MakeEditor(c.text);
    EXPECT_EQ(e->WordLeftOf(c.p), c.left) << c.text << " at " << c.p;
    EXPECT_EQ(e->WordRightOf(c.p), c.right) << c.text << " at " << c.p;
}
INSTANTIATE_TEST_SUITE_P(Positions, WordTest,
                         ::testing::Values(WordCase{"mov ax,bx", 0, 0, 4}, // punctuation belongs to words
                                           WordCase{"mov ax,bx", 4, 0, 9}, WordCase{"mov ax,bx", 6, 4, 9},
                                           WordCase{"mov ax,bx", 9, 4, 9}, WordCase{"a\r\nb", 0, 0, 3},
                                           WordCase{"a\r\nb", 3, 0, 4}, WordCase{"  x", 3, 2, 3}));

TEST_F(EditorTest, CountLinesCountsCarriageReturnsOnly) {
    // Only CR bytes are counted: "a\r\nb\rc\nd" has two, its LF adds nothing, and empty text gives
    // 0.
    EXPECT_EQ(TTextEditor::CountLines(std::string_view("a\r\nb\rc\nd")), 2);
    EXPECT_EQ(TTextEditor::CountLines(std::string_view("")), 0);
}

TEST_F(EditorTest, LineFeedOnlyTextIsOneLine) {
    // With no CR the whole text is one line, so the line end and a one-line step down both land at
    // TextLen.
    auto e = MakeEditor("mov ax,1\nint 21h\nret\n");
    EXPECT_EQ(e->TextExtent.y, 1);
    EXPECT_EQ(e->LineEndOf(0), e->TextLen);
    EXPECT_EQ(e->MoveLines(0, 1), e->TextLen);
}

TEST_F(EditorTest, CaretBetweenCarriageReturnAndLineFeedStartsTheLineAtTheLineFeed) {
    // The byte at the caret lies behind the gap: the pair is not looked at there.
    auto e = MakeEditor("ab\r\ncd");
    // The gap now lies between the CR and the LF, so the LF at 3 is taken as the start of the line
    // holding offset 5.
    e->SetSelection(3, 3, false);
    EXPECT_EQ(e->LineStartOf(5), 3);
    // With the gap at 0 the pair is read whole, and the line starts after the LF, at 4.
    e->SetSelection(0, 0, false);
    EXPECT_EQ(e->LineStartOf(5), 4);
}

} // namespace
} // namespace kestrel::test
