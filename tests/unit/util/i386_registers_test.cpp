// The registers of a `g` reply, as the remote protocol lays them out.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "util/gdb/i386_registers.hpp"

namespace kestrel {
namespace {

TEST(I386RegistersTest, ReadsAGReply) {
    std::string hex;
    // Builds sixteen 32-bit registers, each written as eight hex digits in little-endian byte
    // order. Register n holds 0x11223300 + n, so eax is index 0, eip index 8 and gs index 15.
    for (uint32_t n = 0; n < 16; ++n) {
        const uint32_t value = 0x11223300 + n;
        for (int i = 0; i < 4; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", (value >> (8 * i)) & 0xFF);
            hex += pair;
        }
    }
    const std::string st0 = "0000000000000080ff3f"; // 1.0
    const auto core = ParseI386Registers(hex);
    ASSERT_TRUE(core);
    EXPECT_EQ(core->word[i386_register::kEax], 0x11223300u);
    EXPECT_EQ(core->word[i386_register::kEip], 0x11223308u);
    EXPECT_EQ(core->word[i386_register::kGs], 0x1122330Fu);
    EXPECT_EQ(core->word[i386_register::kFctrl], 0u) << "no coprocessor part: zero";

    // Appends st0, then seven zero st registers of 20 hex digits each, then fctrl, whose
    // little-endian bytes 7f 03 read as 0x037F.
    std::string full = hex + st0 + std::string(7 * 20, '0');
    full += "7f030000"; // fctrl
    const auto withFpu = ParseI386Registers(full);
    ASSERT_TRUE(withFpu);
    EXPECT_EQ(withFpu->st[0][7], 0x80);
    EXPECT_EQ(withFpu->st[0][9], 0x3F);
    EXPECT_EQ(withFpu->word[i386_register::kFctrl], 0x037Fu);

    // Dropping the last eight digits leaves fifteen registers; an error reply and non-hex text
    // must also fail.
    EXPECT_FALSE(ParseI386Registers(hex.substr(0, hex.size() - 8))) << "short of the sixteen";
    EXPECT_FALSE(ParseI386Registers("E01"));
    EXPECT_FALSE(ParseI386Registers(std::string(128, 'g')));
}

} // namespace
} // namespace kestrel
