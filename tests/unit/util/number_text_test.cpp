/*
 * Checks the number-to-text helpers and StrToLong, which reads a signed 32-bit value from decimal
 * or '$'-prefixed hex text and returns nullopt when it cannot.
 */
#include "util/number_text.hpp"

#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace kestrel {
namespace {

// The int32 minimum is included because its magnitude, 2147483648, has no positive int32.
TEST(IntToStrTest, WritesDecimalDigitsWithASignWhenNegative) {
    const struct {
        std::int32_t value;
        std::string_view text;
    } cases[] = {
        {0, "0"},
        {-5, "-5"},
        {42, "42"},
        {65535, "65535"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value), c.text);
}

// Digits come out upper-case and padded to four, so 256 gives 0100.
TEST(WordToHexTest, WritesFourUpperCaseDigits) {
    const struct {
        std::uint16_t value;
        std::string_view text;
    } cases[] = {{0, "0000"}, {256, "0100"}, {0x00AF, "00AF"}, {0xBEEF, "BEEF"}, {0xFFFF, "FFFF"}};
    for (const auto& c : cases) EXPECT_EQ(WordToHex(c.value), c.text);
}

// Only the lowest digits asked for are kept, so 0x1FF with two digits gives FF. Zero digits gives
// an empty string, and asking for nine still gives only the eight digits a 32-bit value has.
TEST(HexDigitsTest, WritesTheLowestDigitsAskedFor) {
    const struct {
        std::uint32_t value;
        int digits;
        std::string_view text;
    } cases[] = {{0xFF, 2, "FF"},       {0x1FF, 2, "FF"}, {5, 1, "5"},          {0xDEADBEEF, 8, "DEADBEEF"},
                 {0x12, 8, "00000012"}, {0x12, 0, ""},    {0x12, 9, "00000012"}};
    for (const auto& c : cases) EXPECT_EQ(HexDigits(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

struct ParseCase {
    std::string_view text;
    std::optional<std::int32_t> value;

    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << testing::Printable(c.text); }
};

class StrToLongTest : public ::testing::TestWithParam<ParseCase> {};

// The text is printed in quotes so that leading and trailing blanks show in a failing case.
TEST_P(StrToLongTest, ReadsTheNumberOrFails) {
    EXPECT_EQ(StrToLong(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Only spaces may come before the number, and nothing may follow it, not even a blank, CR or tab.
// A sign may come before '$' but not after it, and '0x' is not a hex prefix. Magnitudes wrap
// modulo 2^32, so 4294967295 gives -1 and -4294967295 gives 1; 4294967296 needs 33 bits and fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToLongTest,
    ::testing::Values(ParseCase{"1", 1}, ParseCase{" 1", 1}, ParseCase{"   -12", -12}, ParseCase{"+7", 7},
                      ParseCase{"-0", 0}, ParseCase{"007", 7}, ParseCase{"$1", 1}, ParseCase{"$ff", 255},
                      ParseCase{"$FF", 255}, ParseCase{"-$10", -16}, ParseCase{"2147483647", 2147483647},
                      ParseCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      // Magnitudes up to 32 bits wrap to the signed value.
                      ParseCase{"2147483648", std::numeric_limits<std::int32_t>::min()}, ParseCase{"4294967295", -1},
                      ParseCase{"$FFFFFFFF", -1}, ParseCase{"-4294967295", 1}, ParseCase{"00000000000000000000001", 1},
                      // Failures.
                      ParseCase{"4294967296", std::nullopt}, ParseCase{"$100000000", std::nullopt},
                      ParseCase{"99999999999999999999999", std::nullopt}, ParseCase{"", std::nullopt},
                      ParseCase{"   ", std::nullopt}, ParseCase{"+", std::nullopt}, ParseCase{"-", std::nullopt},
                      ParseCase{"$", std::nullopt}, ParseCase{"-$", std::nullopt}, ParseCase{"1 ", std::nullopt},
                      ParseCase{"abc", std::nullopt}, ParseCase{"12a", std::nullopt}, ParseCase{"$12g", std::nullopt},
                      ParseCase{"0x10", std::nullopt}, ParseCase{"--1", std::nullopt}, ParseCase{"+-1", std::nullopt},
                      ParseCase{"- 1", std::nullopt}, ParseCase{"$-1", std::nullopt}, ParseCase{"\t1", std::nullopt},
                      ParseCase{"1\r", std::nullopt}, ParseCase{"1.5", std::nullopt}));

} // namespace
} // namespace kestrel
