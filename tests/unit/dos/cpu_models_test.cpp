// Where the processor models differ: the probes programs use to tell an
// 8086 from a 186, a 386 and a 486, and the instructions each model runs
// its own way.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kStack = 0x2000;
constexpr uint16_t kFaultHandler = 0x3000;

// A processor of one model with `code` at kCode:0100 and interrupt 6 (and
// 12, 13) pointing at kFaultHandler:0000.
class ModelMachine {
public:
    ModelMachine(CpuModel model, const std::vector<uint8_t>& code, uint16_t segment = kCode)
        : cpu_(memory_, nullptr, model) {
        memory_.CopyIn(segment, 0x100, code);
        for (uint8_t vector : {Cpu::kInvalidOpcodeVector, Cpu::kStackFaultVector, Cpu::kGeneralProtectionVector}) {
            memory_.Write16(0, static_cast<uint16_t>(vector * 4), 0);
            memory_.Write16(0, static_cast<uint16_t>(vector * 4 + 2), kFaultHandler);
        }
        Registers& regs = cpu_.Regs();
        regs.segment = {kCode, segment, kStack, kCode, 0, 0};
        regs.ip = 0x100;
        regs.word[SP] = 0xFFFE;
    }
    // Runs `count` instructions; whether the processor entered the fault handler.
    bool Run(uint64_t count) {
        cpu_.Run(count);
        return cpu_.Regs().segment[CS] == kFaultHandler;
    }
    Cpu& Processor() { return cpu_; }
    Registers& Regs() { return cpu_.Regs(); }

private:
    Memory memory_;
    Cpu cpu_;
};

constexpr CpuModel kModels[] = {CpuModel::I8086, CpuModel::I80186, CpuModel::I80386, CpuModel::I80486};

struct ProbeCase {
    const char* name;
    std::vector<uint8_t> code;
    uint64_t instructions;
    // AX afterwards for each model in kModels order; nothing where the model
    // must raise an invalid opcode instead.
    std::optional<uint16_t> ax[4];
};

TEST(CpuModels, ProbesAnswerAsEachModel) {
    const ProbeCase cases[] = {
        // push sp; pop ax: the 8086 and 80186 push SP after the decrement
        {"PUSH SP", {0x54, 0x58}, 2, {0xFFFC, 0xFFFC, 0xFFFE, 0xFFFE}},
        // mov cl, 33; mov ax, 1; shl ax, cl: counts are masked to five bits from the 80186 on
        {"SHL by CL", {0xB1, 0x21, 0xB8, 0x01, 0x00, 0xD3, 0xE0}, 3, {0x0000, 0x0002, 0x0002, 0x0002}},
        // mov ax, 0; push ax; popf; pushf; pop ax: bits 12-15 read as 1 before the 286
        {"FLAGS cleared", {0xB8, 0x00, 0x00, 0x50, 0x9D, 0x9C, 0x58}, 5, {0xF002, 0xF002, 0x0002, 0x0002}},
        // the same with F000h: a 386 in real mode keeps IOPL and NT, bit 15 stays clear
        {"FLAGS set", {0xB8, 0x00, 0xF0, 0x50, 0x9D, 0x9C, 0x58}, 5, {0xF002, 0xF002, 0x7002, 0x7002}},
        // mov ax, 1234h; push ax; db 0Fh (POP CS on an 8086); then AX is read back
        {"0Fh", {0xB8, 0x34, 0x12, 0x50, 0x0F}, 3, {0x1234, std::nullopt, std::nullopt, std::nullopt}},
        // mov ax, 5; db 63h, 02h (JNC +2 on an 8086; ARPL is undefined in real mode)
        {"63h", {0xB8, 0x05, 0x00, 0xF8, 0x63, 0x02}, 3, {0x0005, std::nullopt, std::nullopt, std::nullopt}},
        // mov eax, 12345678h: the operand-size prefix from the 386 on
        {"66h", {0x66, 0xB8, 0x78, 0x56, 0x34, 0x12}, 1, {std::nullopt, std::nullopt, 0x5678, 0x5678}},
        // cpuid with EAX = 1 (set below): family 4 on the 486 only
        {"CPUID",
         {0x66, 0xB8, 0x01, 0x00, 0x00, 0x00, 0x0F, 0xA2},
         2,
         {std::nullopt, std::nullopt, std::nullopt, 0x0410}},
    };
    for (const ProbeCase& probe : cases) {
        for (std::size_t m = 0; m < std::size(kModels); ++m) {
            if (kModels[m] == CpuModel::I8086 && probe.code[0] == 0x66) {
                continue; // on an 8086 66h is an alias of a jump
            }
            ModelMachine machine(kModels[m], probe.code);
            const bool faulted = machine.Run(probe.instructions);
            SCOPED_TRACE(std::string(probe.name) + " on model " + std::to_string(m));
            if (probe.ax[m]) {
                EXPECT_FALSE(faulted);
                EXPECT_EQ(machine.Regs().word[AX], *probe.ax[m]);
            } else {
                EXPECT_TRUE(faulted);
            }
        }
    }
}

TEST(CpuModels, AlignmentCheckAndIdBitsAreSettableOnlyOnA486) {
    // pushfd; pop eax; or eax, 240000h (AC and ID); push eax; popfd; pushfd; pop eax
    const std::vector<uint8_t> code = {0x66, 0x9C, 0x66, 0x58, 0x66, 0x0D, 0x00, 0x00, 0x24,
                                       0x00, 0x66, 0x50, 0x66, 0x9D, 0x66, 0x9C, 0x66, 0x58};
    for (const auto& [model, high] : {std::pair{CpuModel::I80386, 0x0000}, std::pair{CpuModel::I80486, 0x0024}}) {
        ModelMachine machine(model, code);
        EXPECT_FALSE(machine.Run(7));
        EXPECT_EQ(machine.Regs().high[AX], high);
        EXPECT_EQ(machine.Regs().word[SP], 0xFFFE);
    }
}

TEST(CpuModels, ALongerInstructionThanFifteenBytesIsAGeneralProtectionFault) {
    ModelMachine machine(CpuModel::I80386, std::vector<uint8_t>(16, 0x66));
    EXPECT_TRUE(machine.Run(1));
    EXPECT_EQ(machine.Regs().segment[CS], kFaultHandler);
}

TEST(CpuModels, TheHostTrapWorksOnEveryModelInTheBiosSegmentOnly) {
    const std::vector<uint8_t> trap = {Cpu::kHostTrapOpcode, Cpu::kHostTrapSecondByte, 0x42};
    for (CpuModel model : kModels) {
        ModelMachine inBios(model, trap, Cpu::kHostSegment);
        EXPECT_EQ(inBios.Processor().Run(1).reason, StopReason::HostCall);
        EXPECT_EQ(inBios.Processor().HostCallNumber(), 0x42);
        if (model != CpuModel::I8086) { // elsewhere the 8086 runs it as POP CS
            ModelMachine elsewhere(model, trap);
            EXPECT_TRUE(elsewhere.Run(1));
        }
    }
}

} // namespace
} // namespace kestrel::dos
