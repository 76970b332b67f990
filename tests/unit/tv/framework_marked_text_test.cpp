// '~'-marked texts: a single '~' toggles the highlight, "~~" is a '~' to
// show, so texts made from file names can hold the character safely.

#include <gtest/gtest.h>

#include <string>

#include "tv/controls/control_keys.hpp"
#include "tv/draw_buffer.hpp"

namespace tv {
namespace {

// One test case: the marked text, the characters it shows, and a highlight map with one character
// per shown cell.
struct MarkedCase {
    const char* text;
    const char* shown;
    const char* highlighted; // 'x' under each cell in the highlight colour
    // The key the text selects, in upper case, or 0 when the text has no highlighted character.
    char hotKey;
};

class MarkedTextTest : public ::testing::TestWithParam<MarkedCase> {};

TEST_P(MarkedTextTest, ShowsWidthHighlightAndHotKey) {
    const MarkedCase& c = GetParam();
    TDrawBuffer b;
    // The low byte 0x07 colours normal cells and the high byte 0x0F colours highlighted ones. The
    // return value is the count of cells written, which bounds the loop below.
    const int written = b.MoveCStr(0, c.text, 0x0F07);
    std::string shown;
    std::string highlighted;
    for (int i = 0; i < written; ++i) {
        shown += static_cast<char>(b[i].ch);
        highlighted += b[i].attr == 0x0F ? 'x' : ' ';
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(highlighted, c.highlighted);
    // CStrLen must agree with what MoveCStr shows: tildes that toggle the highlight, and the first
    // of each "~~" pair, take no cells.
    EXPECT_EQ(CStrLen(c.text), static_cast<int>(std::string(c.shown).size()));
    EXPECT_EQ(HotKey(c.text), c.hotKey);
}

// The "~~x ~y~" case shows the escaped tilde first and then highlights y, giving hot key 'Y'. An
// unmatched trailing tilde shows nothing and gives no hot key.
INSTANTIATE_TEST_SUITE_P(Texts, MarkedTextTest,
                         ::testing::Values(MarkedCase{"~O~pen", "Open", "x   ", 'O'},
                                           MarkedCase{"Save a~l~l", "Save all", "      x ", 'L'},
                                           MarkedCase{"a~~b", "a~b", "   ", 0},
                                           MarkedCase{"~1~. /x/a~~b.asm", "1. /x/a~b.asm", "x            ", '1'},
                                           MarkedCase{"~~x ~y~", "~x y", "   x", 'Y'},
                                           MarkedCase{"trailing~", "trailing", "        ", 0}));

TEST(MarkedTextTest, LiteralTextDoublesEveryTilde) {
    EXPECT_EQ(LiteralCStr("a~b~~c"), "a~~b~~~~c");
    EXPECT_EQ(LiteralCStr("plain"), "plain");
    TDrawBuffer b;
    // Doubling each tilde of "~a~" makes every tilde show, so all 3 cells are written and no
    // character becomes a hot key.
    EXPECT_EQ(b.MoveCStr(0, LiteralCStr("~a~"), 0x0F07), 3);
    EXPECT_EQ(HotKey(LiteralCStr("~a~")), 0);
}

} // namespace
} // namespace tv
