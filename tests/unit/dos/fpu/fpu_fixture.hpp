#pragma once
// Runs a few instructions, assembled with nasm, on a processor with the
// coprocessor attached, and reads back the coprocessor and memory. The code
// sits at 1000:0100 with every segment register at 1000h; a HLT follows it,
// then the data, so data labels can be used in the code.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "dos/cpu/cpu.hpp"
#include "dos/fpu/fpu.hpp"
#include "dos/memory.hpp"
#include "unit/dos/support/nasm.hpp"

namespace kestrel::dos {

inline void PrintTo(const ExtendedReal& value, std::ostream* out) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", value.signExponent,
                  static_cast<unsigned long long>(value.significand));
    *out << text;
}

namespace test {

constexpr uint16_t kTestSegment = 0x1000;

// 80-bit values by their sign-and-exponent word and significand.
constexpr ExtendedReal Ext(uint16_t signExponent, uint64_t significand) { return {significand, signExponent}; }
inline constexpr ExtendedReal kOne = Ext(0x3FFF, 0x8000000000000000);
inline constexpr ExtendedReal kTwo = Ext(0x4000, 0x8000000000000000);
inline constexpr ExtendedReal kPlusZero = Ext(0x0000, 0);
inline constexpr ExtendedReal kPlusInfinity = Ext(0x7FFF, 0x8000000000000000);

class FpuTest : public testing::Test {
protected:
    void SetUp() override {
        if (!NasmAvailable()) {
            GTEST_SKIP() << "nasm is not installed: the coprocessor tests assemble their code with it";
        }
        cpu_.AttachCoprocessor(&fpu_);
    }

    // Runs `code` up to its HLT (or until the coprocessor stops it); `data`
    // is placed after the HLT.
    StopReason Run(std::string_view code, std::string_view data = {}) {
        std::string error;
        const std::string source = "bits 16\norg 100h\n" + std::string(code) + "\nhlt\n" + std::string(data) + "\n";
        const auto image = Assemble(source, error);
        if (!image) {
            ADD_FAILURE() << "nasm: " << error;
            return StopReason::BudgetSpent;
        }
        memory_.CopyIn(kTestSegment, 0x100, *image);
        Registers& regs = cpu_.Regs();
        regs.segment = {kTestSegment, kTestSegment, kTestSegment, kTestSegment};
        regs.word[SP] = 0xFFFE;
        regs.ip = 0x100;
        return cpu_.Run(100000).reason;
    }

    uint16_t Word(uint16_t offset) const { return memory_.Read16(kTestSegment, offset); }
    uint64_t Bytes(uint16_t offset, unsigned count) const {
        uint64_t value = 0;
        for (unsigned i = count; i-- > 0;) {
            value = (value << 8) | memory_.Read8(kTestSegment, static_cast<uint16_t>(offset + i));
        }
        return value;
    }
    uint16_t Status() const { return fpu_.StatusWord(); }
    uint16_t Conditions() const { return fpu_.StatusWord() & fpu_status::kConditions; }
    uint16_t Exceptions() const { return fpu_.StatusWord() & (fpu_status::kExceptions | fpu_status::SF); }

    Memory memory_;
    Fpu fpu_{memory_};
    Cpu cpu_{memory_};
};

} // namespace test
} // namespace kestrel::dos
