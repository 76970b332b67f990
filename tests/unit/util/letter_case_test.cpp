/*
 * Checks that UpperCase and LowerCase on strings, and UpCase and LoCase on single characters,
 * change only the ASCII letters A to Z and a to z. Every other byte must come out unchanged,
 * including NUL, bytes above 127 and the characters next to the letter ranges.
 */
#include "util/letter_case.hpp"

#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct CaseCase {
    std::string_view text;
    std::string_view upper;
    std::string_view lower;

    // Names each case in the test output by its input text.
    friend void PrintTo(const CaseCase& c, std::ostream* out) { *out << testing::Printable(c.text); }
};

class LetterCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(LetterCaseTest, FoldsOnlyAsciiLetters) {
    const auto& c = GetParam();
    EXPECT_EQ(UpperCase(c.text), c.upper);
    EXPECT_EQ(LowerCase(c.text), c.lower);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LetterCaseTest,
    ::testing::Values(CaseCase{"c:\\nasm\\test.asm", "C:\\NASM\\TEST.ASM", "c:\\nasm\\test.asm"}, CaseCase{"", "", ""},
                      CaseCase{"Mov Ax, 1", "MOV AX, 1", "mov ax, 1"}, CaseCase{"@[`{az AZ", "@[`{AZ AZ", "@[`{az az"},
                      // Characters above 127 (here CP437's a-umlaut and A-umlaut) stay.
                      CaseCase{"\x84\x8E", "\x84\x8E", "\x84\x8E"},
                      CaseCase{std::string_view("a\0b", 3), std::string_view("A\0B", 3), std::string_view("a\0b", 3)}));

struct CharCase {
    char in;
    char lower;
    char upper;

    friend void PrintTo(const CharCase& c, std::ostream* out) {
        *out << testing::Printable(std::string_view(&c.in, 1));
    }
};

class CharacterCaseTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharacterCaseTest, ChangesOnlyAsciiLetters) {
    const auto& c = GetParam();
    EXPECT_EQ(LoCase(c.in), c.lower);
    EXPECT_EQ(UpCase(c.in), c.upper);
}

// The same boundary characters are checked one at a time, along with a digit, a byte above 127 and
// NUL.
INSTANTIATE_TEST_SUITE_P(Characters, CharacterCaseTest,
                         ::testing::Values(CharCase{'A', 'a', 'A'}, CharCase{'Z', 'z', 'Z'}, CharCase{'a', 'a', 'A'},
                                           CharCase{'z', 'z', 'Z'}, CharCase{'@', '@', '@'}, CharCase{'[', '[', '['},
                                           CharCase{'`', '`', '`'}, CharCase{'{', '{', '{'}, CharCase{'5', '5', '5'},
                                           CharCase{'\x8E', '\x8E', '\x8E'}, CharCase{'\0', '\0', '\0'}));

} // namespace
} // namespace kestrel
