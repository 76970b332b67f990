// REP MOVS and REP STOS against the instruction's own definition, one
// element at a time: overlapping copies in both directions, runs that wrap
// at the end of a segment or at the top of memory, and an empty count.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCode = 0x1000;

struct RepeatCase {
    std::string name;
    uint8_t opcode; // A4 MOVSB, A5 MOVSW, AA STOSB, AB STOSW
    bool down;      // DF set
    uint16_t ds, si, es, di, cx;
};

// What the instruction does, element by element, through Memory's own
// segment arithmetic.
void RunByDefinition(Memory& memory, const RepeatCase& c, uint16_t& si, uint16_t& di, uint16_t& cx) {
    const bool word = (c.opcode & 1) != 0;
    const uint16_t size = word ? 2 : 1;
    const auto step = static_cast<uint16_t>(c.down ? 0u - size : size);
    const bool moves = (c.opcode & 0xFE) == 0xA4;
    si = c.si;
    di = c.di;
    for (cx = c.cx; cx != 0; --cx) {
        const uint16_t value = moves ? (word ? memory.Read16(c.ds, si) : memory.Read8(c.ds, si)) : 0xA55A;
        if (word) {
            memory.Write16(c.es, di, value);
        } else {
            memory.Write8(c.es, di, static_cast<uint8_t>(value));
        }
        if (moves) {
            si = static_cast<uint16_t>(si + step);
        }
        di = static_cast<uint16_t>(di + step);
    }
}

void FillWithPattern(Memory& memory) {
    for (uint32_t address = 0; address < kMemorySize; ++address) {
        memory.Write8(address, static_cast<uint8_t>(address * 7 + (address >> 8) * 13 + 3));
    }
}

class RepeatedStringTest : public testing::TestWithParam<RepeatCase> {
protected:
    void Check(CpuModel model) {
        const RepeatCase& c = GetParam();
        Memory expected;
        FillWithPattern(expected);
        uint16_t si = 0;
        uint16_t di = 0;
        uint16_t cx = 0;
        RunByDefinition(expected, c, si, di, cx);

        Memory memory;
        FillWithPattern(memory);
        Cpu cpu(memory, nullptr, model);
        Registers& regs = cpu.Regs();
        // STD (or CLD), REP with the string opcode, NOP.
        const std::vector<uint8_t> code = {static_cast<uint8_t>(c.down ? 0xFD : 0xFC), 0xF3, c.opcode, 0x90};
        memory.CopyIn(kCode, 0x100, code);
        expected.CopyIn(kCode, 0x100, code);
        regs.segment = {c.es, kCode, kCode, c.ds};
        regs.ip = 0x100;
        regs.word[SP] = 0xFFFE;
        regs.word[SI] = c.si;
        regs.word[DI] = c.di;
        regs.word[CX] = c.cx;
        regs.word[AX] = 0xA55A;
        const RunResult result = cpu.Run(3);

        EXPECT_EQ(result.executed, 3u);
        EXPECT_EQ(regs.ip, 0x104);
        EXPECT_EQ(regs.word[SI], si);
        EXPECT_EQ(regs.word[DI], di);
        EXPECT_EQ(regs.word[CX], cx);
        EXPECT_EQ(std::memcmp(memory.Data(), expected.Data(), kMemorySize), 0);
    }
};

TEST_P(RepeatedStringTest, MatchesTheElementsOneByOneOnThe8086) { Check(CpuModel::I8086); }
TEST_P(RepeatedStringTest, MatchesTheElementsOneByOneOnThe486) { Check(CpuModel::I80486); }

// Runs where an element crosses the end of a segment: the 8086 wraps the
// offset, a 386 faults (cpu_segment_limit_test.cpp).
class WrappingRepeatedStringTest : public RepeatedStringTest {};

TEST_P(WrappingRepeatedStringTest, MatchesTheElementsOneByOneOnThe8086) { Check(CpuModel::I8086); }

const RepeatCase kCases[] = {
    {"MovsbApart", 0xA4, false, 0x2000, 0x0100, 0x3000, 0x0200, 300},
    {"MovswApartDown", 0xA5, true, 0x2000, 0x0300, 0x3000, 0x0500, 200},
    // A copy one byte up repeats the first byte; one byte down shifts.
    {"MovsbOneUp", 0xA4, false, 0x2000, 0x0100, 0x2000, 0x0101, 50},
    {"MovsbOneDown", 0xA4, false, 0x2000, 0x0101, 0x2000, 0x0100, 50},
    {"MovswOneByteUp", 0xA5, false, 0x2000, 0x0100, 0x2000, 0x0101, 40},
    {"MovswThreeBytesDown", 0xA5, false, 0x2000, 0x0103, 0x2000, 0x0100, 40},
    {"MovsbDownOneUp", 0xA4, true, 0x2000, 0x0180, 0x2000, 0x0181, 50},
    {"MovsbDownOneDown", 0xA4, true, 0x2000, 0x0181, 0x2000, 0x0180, 50},
    {"MovswDownOneByteDown", 0xA5, true, 0x2000, 0x0181, 0x2000, 0x0180, 40},
    {"MovswDownThreeBytesUp", 0xA5, true, 0x2000, 0x0180, 0x2000, 0x0183, 40},
    // The same bytes seen through two segments.
    {"MovsbOverlapAcrossSegments", 0xA4, false, 0x2000, 0x0110, 0x2001, 0x0101, 64},
    {"MovsbOntoItself", 0xA4, false, 0x2000, 0x0100, 0x2000, 0x0100, 64},
    {"MovswWholeSegment", 0xA5, false, 0x2000, 0x0000, 0x4000, 0x0000, 0x8000},
    {"StosbApart", 0xAA, false, 0x0000, 0x0000, 0x3000, 0x0010, 1000},
    {"StoswDown", 0xAB, true, 0x0000, 0x0000, 0x3000, 0x0400, 100},
    {"StoswToSegmentEnd", 0xAB, false, 0x0000, 0x0000, 0x3000, 0xFFF0, 8},
    {"EmptyCount", 0xA5, false, 0x2000, 0x0100, 0x3000, 0x0200, 0},
    // Addresses that wrap at the top of memory.
    {"StosbPastTopOfMemory", 0xAA, false, 0x0000, 0x0000, 0xFFFF, 0x0008, 32},
    {"MovsbSourcePastTopOfMemory", 0xA4, false, 0xFFFF, 0x0008, 0x3000, 0x0000, 32},
    {"MovswDownAcrossTopOfMemory", 0xA5, true, 0x3000, 0x0040, 0xFFFF, 0x0020, 16},
};

const RepeatCase kWrappingCases[] = {
    {"StoswPastSegmentEnd", 0xAB, false, 0x0000, 0x0000, 0x3000, 0xFFF0, 16},
    {"StosbPastSegmentEnd", 0xAA, false, 0x0000, 0x0000, 0x3000, 0xFFF0, 32},
    {"MovsbSourcePastSegmentEnd", 0xA4, false, 0x2000, 0xFFF8, 0x3000, 0x0100, 32},
    {"MovsbDownPastSegmentStart", 0xA4, true, 0x2000, 0x0100, 0x3000, 0x0008, 32},
    {"StoswOddEndOfSegment", 0xAB, false, 0x0000, 0x0000, 0x3000, 0xFFF1, 8},
};

std::string CaseName(const testing::TestParamInfo<RepeatCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Runs, RepeatedStringTest, testing::ValuesIn(kCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Runs, WrappingRepeatedStringTest, testing::ValuesIn(kWrappingCases), CaseName);

} // namespace
} // namespace kestrel::dos
