#include "editor/word_at_caret.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct WordCase {
    const char* line;
    std::size_t column;
    const char* word;
};

class WordAtTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAtTest, TakesTheRunOfLettersAndDigitsAtOrJustBeforeTheColumn) {
    const WordCase& c = GetParam();
    EXPECT_EQ(WordAt(c.line, c.column), c.word) << '"' << c.line << "\" at " << c.column;
}

INSTANTIATE_TEST_SUITE_P(Words, WordAtTest,
                         ::testing::Values(WordCase{"        mov ax, bx", 8, "mov"},     // at its start
                                           WordCase{"        mov ax, bx", 10, "mov"},    // inside
                                           WordCase{"        mov ax, bx", 11, "mov"},    // just after
                                           WordCase{"mov", 3, "mov"},                    // at the line's end
                                           WordCase{"fld st1", 5, "st1"},                // digits belong
                                           WordCase{"again: jmp", 5, "again"},           // the colon ends it
                                           WordCase{"x_1", 2, "1"},                      // so does the underscore
                                           WordCase{"  ;", 1, ""},                       // between blanks
                                           WordCase{"", 0, ""}, WordCase{"ab", 5, ""})); // beyond the line

} // namespace
} // namespace kestrel
