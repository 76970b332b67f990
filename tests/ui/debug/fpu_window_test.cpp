// The FPU window: ST0..ST7 as decimal values relative to TOP, empty ones
// by the tag word, and the status and control words.

#include <gtest/gtest.h>

#include "debug/views/fpu_window.hpp"
#include "ui/debug/debug_ui_support.hpp"
#include "util/x86/extended_real_text.hpp"

namespace kestrel::test {
namespace {

namespace reg = i386_register;

// Lays out the x87 10-byte extended real: the 64-bit significand, including its explicit integer
// bit, in bytes 0 to 7 low byte first, the 15-bit exponent in bytes 8 and 9, and the sign in bit 7
// of byte 9. For example, -2.5 is Real(true, 0x4000, 0xA000000000000000): 1.25 times 2 to the
// power 0x4000 - 0x3FFF.
ExtendedRealBytes Real(bool negative, uint16_t exponent, uint64_t significand) {
    std::array<uint8_t, 10> bytes{};
    for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
    bytes[8] = static_cast<uint8_t>(exponent);
    bytes[9] = static_cast<uint8_t>((exponent >> 8) | (negative ? 0x80 : 0));
    return bytes;
}

// Reads 40 columns of an inside row, the whole inside of a 42-wide window, and drops trailing
// blanks so the expected rows need no padding.
std::string Inside(UiHarness& ui, int row) {
    std::string text = ui.Row(kInsideTop + row).substr(kInsideLeft, 40);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Only the explicit integer bit is set, a significand of 1.0; with the bias exponent 0x3FFF it
// makes the value 1.
constexpr uint64_t kOne = uint64_t{1} << 63;

TEST(FpuWindowTest, ShowsTheStackFromTopWithEmptyRegistersByTheirTags) {
    UiHarness ui;
    I386Registers r;
    // TOP = 5: ST(i) is the physical register (5 + i) mod 8.
    r.word[reg::kFstat] = (5u << 11) | 0x4100; // C3 and C0
    // The control word is shown unchanged, as "Control 037F".
    r.word[reg::kFctrl] = 0x037F;
    const ExtendedRealBytes values[8] = {Real(false, 0x3FFF, kOne),
                                         Real(true, 0x4000, 0xA000000000000000),
                                         Real(false, 0, 0),
                                         Real(false, 0x7FFF, 0xC000000000000000),
                                         Real(true, 0x7FFF, kOne),
                                         Real(false, 0, 1),
                                         Real(false, 0x7FFE, ~uint64_t{0}),
                                         Real(false, 0x3FFF, kOne)};
    // r.st is filled by stack position, so values[i] is ST(i). ST7's slot holds 1.0, yet its tag
    // marks it empty, so its row must read "empty" rather than the value.
    for (size_t i = 0; i < 8; ++i) r.st[i] = values[i];
    // Physical register 4 = ST(7) is empty (tag 3); of the other tags only
    // "empty" matters, the values tell the rest.
    r.word[reg::kFtag] = 3u << (2 * 4);
    ui.Then([&] { OpenWindow(std::make_unique<TFpuWindow>(tv::TRect(0, 0, 42, 12)))->Show(r); });
    ui.Then([&] {
        // The status word is (5 << 11) | 0x4100 = 0x2800 | 0x4100 = 0x6900, and the tag word is 3
        // << 8 = 0x0300. The other rows are, in order, a quiet NaN (exponent 0x7FFF, significand
        // 0xC0...), a negative infinity (exponent 0x7FFF, integer bit only), a denormal (exponent
        // 0, significand 1) and the largest finite value.
        const std::vector<std::string> expected = {" ST0  1",
                                                   " ST1  -2.5",
                                                   " ST2  0",
                                                   " ST3  NaN",
                                                   " ST4  -Inf",
                                                   " ST5  3.6451995318824746E-4951 denormal",
                                                   " ST6  1.18973149535723177E+4932",
                                                   " ST7  empty",
                                                   " TOP 5  C3 1  C2 0  C1 0  C0 1",
                                                   " Status 6900  Control 037F  Tag 0300"};
        for (size_t row = 0; row < expected.size(); ++row)
            EXPECT_EQ(Inside(ui, static_cast<int>(row)), expected[row]) << "row " << row;
    });
    ui.Run();
}

TEST(FpuWindowTest, AFreshCoprocessorIsAllEmpty) {
    UiHarness ui;
    I386Registers r;
    r.word[reg::kFctrl] = 0x037F;
    // A tag of 3 in every 2-bit field marks all eight registers empty, whatever r.st holds. The
    // zero status word gives TOP 0 and clears every condition bit.
    r.word[reg::kFtag] = 0xFFFF;
    ui.Then([&] { OpenWindow(std::make_unique<TFpuWindow>(tv::TRect(0, 0, 42, 12)))->Show(r); });
    ui.Then([&] {
        for (int row = 0; row < 8; ++row) EXPECT_EQ(Inside(ui, row), " ST" + std::to_string(row) + "  empty");
        EXPECT_EQ(Inside(ui, 8), " TOP 0  C3 0  C2 0  C1 0  C0 0");
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
