// Formatting a line into cells: tabs, control characters, the width, and the
// selection's stretches on both sides of the gap.

#include "tv/draw_buffer.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

// Checks how FormatLine lays one line of editor text into a draw buffer. Format first fills the
// buffer with '?' on attribute 0x07, then lets FormatLine write over it, and reads back the
// characters and attributes as two strings. In the attribute string, '.' is normal, 'X' is
// selected and '?' is untouched. The tests cover tab stops, raw control bytes, cutting at the
// width, and where the selected attribute falls. The selection cases are run as a parameterised
// suite over one two-line text.
constexpr uint8_t kNormal = 0x1E;
constexpr uint8_t kSelected = 0x71;
// The selected attribute goes in the high byte and the normal one in the low byte: (0x71 << 8) |
// 0x1E = 0x711E.
constexpr uint16_t kColors = (kSelected << 8) | kNormal;

struct Formatted {
    std::string chars;
    std::string attrs; // '.' normal, 'X' selected
};

Formatted Format(const TTextEditor& constEditor, uint16_t lineOfs, int width) {
    auto& e = const_cast<TTextEditor&>(constEditor);
    tv::TDrawBuffer b;
    // Attribute 0x07 is neither kNormal nor kSelected, so any cell FormatLine leaves alone reads
    // back as '?' in both strings.
    b.MoveChar(0, '?', 0x07, width + 4);
    e.FormatLine(b, lineOfs, width, kColors);
    Formatted f;
    // One cell past the width is read, so a '?' at the end shows that FormatLine stopped at the
    // width.
    for (int i = 0; i < width + 1; ++i) {
        f.chars += static_cast<char>(b[i].ch);
        f.attrs += b[i].attr == kNormal ? '.' : b[i].attr == kSelected ? 'X' : '?';
    }
    return f;
}

TEST_F(EditorTest, TabsExpandToMultiplesOfEight) {
    // 'a' sits in column 0 and the tab fills to column 8, where 'b' goes. Spaces then pad to the
    // width of 12, and column 12 keeps the '?'.
    auto e = MakeEditor("a\tb\r\nnext");
    const Formatted f = Format(*e, 0, 12);
    EXPECT_EQ(f.chars, "a       b   ?");
    EXPECT_EQ(f.attrs, "............?");
}

TEST_F(EditorTest, ControlCharactersAndLoneLineFeedsShowAsTheyAre) {
    auto e = MakeEditor("a\x01\nb");
    // The length of 6 is given so the embedded bytes count. The '\x01' and the lone '\n' take one
    // cell each without ending the line, so 'b' lands in column 3, one space pads column 4, and
    // column 5 is the '?'.
    EXPECT_EQ(Format(*e, 0, 5).chars, std::string("a\x01\nb ?", 6));
}

TEST_F(EditorTest, TheWidthCutsTheLine) {
    auto e = MakeEditor("abcdef\t");
    // At width 3 only "abc" fits. At width 9 the trailing tab fills columns 6 and 7, and padding
    // fills column 8.
    EXPECT_EQ(Format(*e, 0, 3).chars, "abc?");
    EXPECT_EQ(Format(*e, 0, 9).chars, "abcdef   ?");
}

struct StretchCase {
    const char* name;
    uint16_t selBegin, selEnd;
    bool caretAtBegin;
    uint16_t lineOfs;
    const char* attrs;
};

class SelectionStretchTest : public EditorTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(SelectionStretchTest, MarksTheSelection) {
    const StretchCase& c = GetParam();
    // Offsets: a0 b1 c2 CR3 LF4 d5 e6 f7. The second line starts at offset 5, and the length is 8.
    auto e = MakeEditor("abc\r\ndef");
    e->SetSelection(c.selBegin, c.selEnd, c.caretAtBegin);
    EXPECT_EQ(Format(*e, c.lineOfs, 6).attrs, c.attrs);
}

// 1..2 marks only 'b', whichever end holds the caret. 3..6 starts at the break and marks columns 3
// to 5. On the line at offset 5, 1..6 marks only 'd'. 6..8 marks 'e' and 'f' but not the padding.
// 2..2 marks nothing.
INSTANTIATE_TEST_SUITE_P(Draw, SelectionStretchTest,
                         ::testing::Values(StretchCase{"CaretAtTheEnd", 1, 2, false, 0, ".X....?"},
                                           StretchCase{"CaretAtTheBegin", 1, 2, true, 0, ".X....?"},
                                           // When the line break is selected the rest of the row is too.
                                           StretchCase{"LineBreakSelected", 1, 6, false, 0, ".XXXXX?"},
                                           StretchCase{"FromTheLineBreak", 3, 6, true, 0, "...XXX?"},
                                           StretchCase{"SecondLine", 1, 6, false, 5, "X.....?"},
                                           // At the end of the text the row goes back to normal.
                                           StretchCase{"ToTheEndOfTheText", 6, 8, false, 5, ".XX...?"},
                                           StretchCase{"NoSelection", 2, 2, false, 0, "......?"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
