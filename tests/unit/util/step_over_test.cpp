#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "util/x86/step_over.hpp"

namespace kestrel {
namespace {

std::optional<unsigned> Over(std::initializer_list<uint8_t> bytes) {
    std::array<uint8_t, kMaxInstructionLength> code{};
    std::copy(bytes.begin(), bytes.end(), code.begin());
    return StepOverLength(code);
}

TEST(StepOverTest, CallsInterruptsLoopsAndRepeatsAreSteppedOver) {
    EXPECT_EQ(Over({0xE8, 0x10, 0x00}), 3u);                   // call near
    EXPECT_EQ(Over({0x66, 0xE8, 0x10, 0x00, 0x00, 0x00}), 6u); // call near, 32-bit offset
    EXPECT_EQ(Over({0x9A, 0, 0, 0, 0}), 5u);                   // call far
    EXPECT_EQ(Over({0xFF, 0xD3}), 2u);                         // call bx
    EXPECT_EQ(Over({0xFF, 0x16, 0x34, 0x12}), 4u);             // call [1234h]
    EXPECT_EQ(Over({0xFF, 0x5E, 0x02}), 3u);                   // call far [bp+2]
    EXPECT_EQ(Over({0xCD, 0x21}), 2u);                         // int 21h
    EXPECT_EQ(Over({0xCC}), 1u);
    EXPECT_EQ(Over({0xE2, 0xFE}), 2u);       // loop
    EXPECT_EQ(Over({0x67, 0xE2, 0xFD}), 3u); // loop with ecx
    EXPECT_EQ(Over({0xF3, 0xA4}), 2u);       // rep movsb
    EXPECT_EQ(Over({0xF3, 0x66, 0xAB}), 3u); // rep stosd
    EXPECT_EQ(Over({0x26, 0xF2, 0xAE}), 3u); // repne scasb with es:
}

TEST(StepOverTest, EverythingElseIsASingleStep) {
    EXPECT_EQ(Over({0xB8, 0x34, 0x12}), std::nullopt); // mov ax
    EXPECT_EQ(Over({0xA4}), std::nullopt);             // movsb without rep
    EXPECT_EQ(Over({0xEB, 0xFE}), std::nullopt);       // jmp short
    EXPECT_EQ(Over({0xFF, 0xE3}), std::nullopt);       // jmp bx
    EXPECT_EQ(Over({0xFF, 0x06, 0, 0}), std::nullopt); // inc word [0]
    EXPECT_EQ(Over({0xE3, 0x02}), std::nullopt);       // jcxz
    EXPECT_EQ(Over({0xF3, 0x90}), std::nullopt);       // pause
    std::array<uint8_t, kMaxInstructionLength> prefixes{};
    prefixes.fill(0x66);
    EXPECT_EQ(StepOverLength(prefixes), std::nullopt);
}

} // namespace
} // namespace kestrel
