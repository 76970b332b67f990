/*
 * Checks LayoutStaticText, which splits a text into lines that fit a width and row count, each
 * with a starting column. Lines() rebuilds every line as spaces up to its column followed by its
 * text, so wrapping and centring can be compared as plain strings.
 */
#include <gtest/gtest.h>

#include "tv/controls/static_text.hpp"

namespace tv {
namespace {

std::vector<std::string> Lines(std::string_view text, TPoint size) {
    std::vector<std::string> out;
    for (const auto& l : LayoutStaticText(text, size))
        out.push_back(std::string(static_cast<size_t>(l.column), ' ') + l.text);
    return out;
}

TEST(StaticTextLayoutTest, WrapsAtBlanks) {
    // At width 9, "one two" fits in 7 columns but adding " three" would not, so the line breaks at
    // the blank.
    EXPECT_EQ(Lines("one two three four", {9, 3}), (std::vector<std::string>{"one two", "three", "four"}));
}

TEST(StaticTextLayoutTest, CentringCharacterCentresUntilTheLineEnds) {
    // The literal is split after "\x03" because a hex escape would otherwise go on to take the hex
    // digits 'a' and 'b'. The centred "ab" starts at (6 − 2) / 2 = 2, and "cd" after the carriage
    // return is not centred.
    EXPECT_EQ(Lines("\x03"
                    "ab\rcd",
                    {6, 2}),
              (std::vector<std::string>{"  ab", "cd"}));
    // (50 − 20) / 2 = 15 leading blanks for the 20-character line.
    EXPECT_EQ(Lines("\x03"
                    "The KESTREL Web Site",
                    {50, 1})[0],
              std::string(15, ' ') + "The KESTREL Web Site");
}

TEST(StaticTextLayoutTest, CarriageReturnWithOptionalLineFeedEndsALine) {
    EXPECT_EQ(Lines("a\r\nb\rc", {5, 3}), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StaticTextLayoutTest, LongWordIsCut) {
    // A word with no blank is cut at the width; with only 2 rows, "gh" never appears.
    EXPECT_EQ(Lines("abcdefgh", {3, 2}), (std::vector<std::string>{"abc", "def"}));
}

TEST(StaticTextLayoutTest, RowsBelowTheTextAreBlank) {
    EXPECT_EQ(Lines("x", {3, 3}), (std::vector<std::string>{"x", "", ""}));
}

} // namespace
} // namespace tv
