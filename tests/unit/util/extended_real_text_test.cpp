// The coprocessor's 80-bit values as the FPU window shows them.

#include <gtest/gtest.h>

#include "util/x86/extended_real_text.hpp"

namespace kestrel {
namespace {

// Lays out an 80-bit value the way the coprocessor stores it: the 64-bit significand little-endian
// in bytes 0 to 7, then the 15-bit exponent, with the sign in bit 15, in bytes 8 and 9.
ExtendedRealBytes Make(bool negative, uint16_t exponent, uint64_t significand) {
    ExtendedRealBytes bytes{};
    for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
    const auto signExponent = static_cast<uint16_t>(exponent | (negative ? 0x8000 : 0));
    bytes[8] = static_cast<uint8_t>(signExponent);
    bytes[9] = static_cast<uint8_t>(signExponent >> 8);
    return bytes;
}

// Only the explicit integer bit is set, giving significand 1.0; with exponent 0x3FFF, the bias,
// this makes the value 1.
constexpr uint64_t kOne = uint64_t{1} << 63;

struct RealCase {
    const char* name;
    ExtendedRealBytes bytes;
    ExtendedRealKind kind;
    const char* text;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class ExtendedRealTextTest : public ::testing::TestWithParam<RealCase> {};

// Each case fixes both the class of the value and the text shown for it.
TEST_P(ExtendedRealTextTest, ReadsAsExpected) {
    EXPECT_EQ(ClassifyExtendedReal(GetParam().bytes), GetParam().kind);
    EXPECT_EQ(ExtendedRealText(GetParam().bytes), GetParam().text);
}

using K = ExtendedRealKind;

// Worked example: Thousand has significand 0xFA00... = 250/128 = 1.953125 and an exponent 9 above
// the bias, and 1.953125 * 512 = 1000. Unnormal has a nonzero exponent with the integer bit clear,
// and PseudoInfinity has the top exponent with a zero significand; both read as invalid. Only the
// sign separates -0 and -Inf from their positive forms, while both NaNs print as NaN.
INSTANTIATE_TEST_SUITE_P(
    Values, ExtendedRealTextTest,
    ::testing::Values(
        RealCase{"One", Make(false, 0x3FFF, kOne), K::Normal, "1"},
        RealCase{"MinusTwoAndAHalf", Make(true, 0x4000, 0xA000000000000000), K::Normal, "-2.5"},
        RealCase{"Thousand", Make(false, 0x3FFF + 9, 0xFA00000000000000), K::Normal, "1000"},
        RealCase{"OneTenthRoundsToItsShortText", Make(false, 0x3FFB, 0xCCCCCCCCCCCCCCCD), K::Normal, "0.1"},
        RealCase{"SmallFixed", Make(false, 0x3FFF - 10, kOne), K::Normal, "0.0009765625"},
        RealCase{"SmallScientific", Make(false, 0x3FFF - 20, kOne), K::Normal, "9.5367431640625E-7"},
        RealCase{"TwoToThe64", Make(false, 0x3FFF + 64, kOne), K::Normal, "1.84467440737095516E+19"},
        RealCase{"LargestFinite", Make(false, 0x7FFE, ~uint64_t{0}), K::Normal, "1.18973149535723177E+4932"},
        RealCase{"Zero", Make(false, 0, 0), K::Zero, "0"}, RealCase{"NegativeZero", Make(true, 0, 0), K::Zero, "-0"},
        RealCase{"PlusInfinity", Make(false, 0x7FFF, kOne), K::Infinity, "+Inf"},
        RealCase{"MinusInfinity", Make(true, 0x7FFF, kOne), K::Infinity, "-Inf"},
        RealCase{"QuietNaN", Make(false, 0x7FFF, 0xC000000000000000), K::NaN, "NaN"},
        RealCase{"Indefinite", Make(true, 0x7FFF, 0xC000000000000000), K::NaN, "NaN"},
        RealCase{"SmallestDenormal", Make(false, 0, 1), K::Denormal, "3.6451995318824746E-4951 denormal"},
        RealCase{"Unnormal", Make(false, 0x3FFF, 0x4000000000000000), K::Invalid, "invalid"},
        RealCase{"PseudoInfinity", Make(false, 0x7FFF, 0), K::Invalid, "invalid"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
