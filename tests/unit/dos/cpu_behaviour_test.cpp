// What the recorded suites do not cover: the host trap, faults of the
// 80186, stopping, halting, single-stepping and interrupts, on the 80186
// model (cpu_models_test.cpp compares the models).

#include <gtest/gtest.h>

#include <initializer_list>

#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCode = 0x1000;

class CpuTest : public testing::Test {
protected:
    // Places code at kCode:0100 and points CS:IP at it, with a stack.
    void Load(std::initializer_list<uint8_t> code, uint16_t segment = kCode) {
        memory_.CopyIn(segment, 0x100, std::vector<uint8_t>(code));
        Registers& regs = cpu_.Regs();
        regs.segment = {segment, segment, 0x2000, segment};
        regs.ip = 0x100;
        regs.word[SP] = 0xFFFE;
    }
    // Points interrupt `vector` at segment:offset.
    void SetVector(uint8_t vector, uint16_t segment, uint16_t offset) {
        memory_.Write16(0, static_cast<uint16_t>(vector * 4), offset);
        memory_.Write16(0, static_cast<uint16_t>(vector * 4 + 2), segment);
    }

    Memory memory_;
    Cpu cpu_{memory_, nullptr, CpuModel::I80186};
};

TEST_F(CpuTest, HostTrapStopsRunInTheBiosSegment) {
    Load({0x90, Cpu::kHostTrapOpcode, Cpu::kHostTrapSecondByte, 0x21, 0x90}, Cpu::kHostSegment);
    const RunResult result = cpu_.Run(10);
    EXPECT_EQ(result.reason, StopReason::HostCall);
    EXPECT_EQ(result.executed, 2u);
    EXPECT_EQ(cpu_.HostCallNumber(), 0x21);
    EXPECT_EQ(cpu_.Regs().ip, 0x101 + Cpu::kHostTrapLength);
}

TEST_F(CpuTest, TrapOpcodeElsewhereIsAnInvalidOpcodeAtItsOwnAddress) {
    SetVector(Cpu::kInvalidOpcodeVector, 0x3000, 0x0010);
    Load({0x90, Cpu::kHostTrapOpcode, Cpu::kHostTrapSecondByte, 0x21});
    const RunResult result = cpu_.Run(2);
    EXPECT_EQ(result.reason, StopReason::BudgetSpent);
    EXPECT_EQ(cpu_.Regs().segment[CS], 0x3000);
    EXPECT_EQ(cpu_.Regs().ip, 0x0010);
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFF8), 0x101); // returns to the opcode
}

TEST_F(CpuTest, OpcodesThe80186LacksRaiseInterruptSix) {
    for (uint8_t opcode : {0x63, 0x64, 0x65, 0x66, 0x67}) {
        SetVector(Cpu::kInvalidOpcodeVector, 0x3000, 0x0010);
        Load({opcode});
        cpu_.Run(1);
        EXPECT_EQ(cpu_.Regs().segment[CS], 0x3000) << std::hex << int{opcode};
    }
}

TEST_F(CpuTest, StopRequestEndsAnEndlessLoopPromptly) {
    Load({0xEB, 0xFE}); // jmp $
    cpu_.RequestStop();
    const RunResult result = cpu_.Run(UINT64_MAX);
    EXPECT_EQ(result.reason, StopReason::StopRequested);
    EXPECT_LE(result.executed, Cpu::kStopCheckInterval);
    cpu_.ClearStopRequest();
    EXPECT_EQ(cpu_.Run(Cpu::kStopCheckInterval * 3).executed, Cpu::kStopCheckInterval * 3);
}

TEST_F(CpuTest, HaltWaitsUntilAnInterrupt) {
    SetVector(0x08, 0x3000, 0x0000);
    memory_.Write8(0x3000, 0, 0xCF); // IRET
    Load({0xFB, 0xF4, 0x90});        // sti; hlt; nop
    EXPECT_EQ(cpu_.Run(10).reason, StopReason::Halted);
    EXPECT_EQ(cpu_.Run(10).reason, StopReason::Halted);
    EXPECT_TRUE(cpu_.InterruptsEnabled());
    cpu_.Interrupt(0x08);
    EXPECT_FALSE(cpu_.Halted());
    EXPECT_FALSE(cpu_.InterruptsEnabled());
    cpu_.Run(2); // the handler's IRET, then the NOP
    EXPECT_EQ(cpu_.Regs().ip, 0x103);
    EXPECT_TRUE(cpu_.InterruptsEnabled());
}

TEST_F(CpuTest, TrapFlagSingleStepsAfterPopf) {
    SetVector(Cpu::kSingleStepVector, 0x3000, 0x0000);
    memory_.Write8(0x3000, 0, 0xCF);
    // push 0x0100 (TF); popf; inc ax; inc ax
    Load({0x68, 0x00, 0x01, 0x9D, 0x40, 0x40});
    cpu_.Run(2);
    EXPECT_EQ(cpu_.Regs().ip, 0x104); // the instruction after POPF runs before the first trap
    cpu_.Run(1);
    EXPECT_EQ(cpu_.Regs().word[AX], 1);
    EXPECT_EQ(cpu_.Regs().segment[CS], 0x3000); // trapped after INC
    EXPECT_EQ(cpu_.Flags() & flag::TF, 0);      // the handler runs without single-stepping
}

TEST_F(CpuTest, EnterBuildsNestedFrames) {
    // enter 8, 2 with BP = 0xF000 pointing at an outer frame pointer
    Load({0xC8, 0x08, 0x00, 0x02});
    cpu_.Regs().word[BP] = 0xF000;
    memory_.Write16(0x2000, 0xEFFE, 0x1234);
    cpu_.Run(1);
    const Registers& regs = cpu_.Regs();
    EXPECT_EQ(regs.word[BP], 0xFFFC);                  // the new frame
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFFC), 0xF000); // old BP
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFFA), 0x1234); // the outer frame's display
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFF8), 0xFFFC); // and this frame's
    EXPECT_EQ(regs.word[SP], 0xFFF8 - 8);
}

TEST_F(CpuTest, WordsWrapInsideTheirSegmentAndAtTheTopOfMemory) {
    memory_.Write8(0x4000, 0xFFFF, 0x34);
    memory_.Write8(0x4000, 0x0000, 0x12);
    memory_.Write8(0xFFFFF, 0x78);
    memory_.Write8(0x00000, 0x56);
    // mov ax, [0FFFFh] with DS = 4000h; then with DS = FFFFh, mov bx, [000Fh]
    Load({0xA1, 0xFF, 0xFF, 0x8B, 0x1E, 0x0F, 0x00});
    cpu_.Regs().segment[DS] = 0x4000;
    cpu_.Run(1);
    EXPECT_EQ(cpu_.Regs().word[AX], 0x1234);
    cpu_.Regs().segment[DS] = 0xFFFF;
    cpu_.Run(1);
    EXPECT_EQ(cpu_.Regs().word[BX], 0x5678);
}

TEST_F(CpuTest, RepeatedStringInstructionRunsToTheEnd) {
    memory_.WriteString(0x5000, 0x0000, "abcdef", false);
    // mov cx, 6; rep movsb (DS:SI = 5000:0000 -> ES:DI = 6000:0010)
    Load({0xB9, 0x06, 0x00, 0xF3, 0xA4});
    Registers& regs = cpu_.Regs();
    regs.segment[DS] = 0x5000;
    regs.segment[ES] = 0x6000;
    regs.word[SI] = 0;
    regs.word[DI] = 0x10;
    const RunResult result = cpu_.Run(2);
    EXPECT_EQ(result.executed, 2u);
    EXPECT_EQ(memory_.ReadString(0x6000, 0x10, 0, 6), "abcdef");
    EXPECT_EQ(regs.word[CX], 0);
    EXPECT_EQ(regs.word[DI], 0x16);
}

TEST_F(CpuTest, InterruptEntryPushesFlagsAndReturnAddress) {
    SetVector(0x21, 0x3000, 0x0040);
    Load({0xCD, 0x21});
    cpu_.Run(1);
    EXPECT_EQ(cpu_.Regs().segment[CS], 0x3000);
    EXPECT_EQ(cpu_.Regs().ip, 0x40);
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFF8), 0x102);
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFFA), kCode);
    EXPECT_EQ(memory_.Read16(0x2000, 0xFFFC) & 0xF002, 0xF002);
}

} // namespace
} // namespace kestrel::dos
