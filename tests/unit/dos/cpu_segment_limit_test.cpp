// The end of a segment: a 386 in real mode keeps a limit of FFFFh on every
// segment, so a data access whose last byte lies beyond it and a 32-bit jump,
// call or return to an offset beyond it fault (interrupt 12 through SS, 13
// otherwise), returning to the instruction with nothing changed; the 8086
// and 80186 wrap inside the segment instead.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kData = 0x2000;
constexpr uint16_t kStack = 0x4000;
// Each fault vector enters a handler segment of its own, so the vector
// raised shows in CS.
constexpr uint16_t kStackFaultHandler = 0x3000;
constexpr uint16_t kProtectionHandler = 0x3100;
constexpr uint16_t kInvalidOpcodeHandler = 0x3200;

class LimitMachine {
public:
    LimitMachine(CpuModel model, uint16_t origin, const std::vector<uint8_t>& code)
        : cpu_(memory_, nullptr, model), origin_(origin) {
        memory_.CopyIn(kCode, origin, code);
        const std::pair<uint8_t, uint16_t> handlers[] = {{Cpu::kStackFaultVector, kStackFaultHandler},
                                                         {Cpu::kGeneralProtectionVector, kProtectionHandler},
                                                         {Cpu::kInvalidOpcodeVector, kInvalidOpcodeHandler}};
        for (const auto& [vector, segment] : handlers) {
            memory_.Write16(0, static_cast<uint16_t>(vector * 4), 0);
            memory_.Write16(0, static_cast<uint16_t>(vector * 4 + 2), segment);
        }
        Registers& regs = cpu_.Regs();
        regs.segment = {kData, kCode, kStack, kData, 0, 0};
        regs.ip = origin;
        regs.word[SP] = 0xFFF0;
    }
    // The vector whose handler the processor is in after `count`
    // instructions, if any.
    std::optional<uint8_t> Run(uint64_t count) {
        cpu_.Run(count);
        switch (cpu_.Regs().segment[CS]) {
        case kStackFaultHandler: return Cpu::kStackFaultVector;
        case kProtectionHandler: return Cpu::kGeneralProtectionVector;
        case kInvalidOpcodeHandler: return Cpu::kInvalidOpcodeVector;
        default: return std::nullopt;
        }
    }
    // Where the fault frame says the processor was: CS:IP and SP before the
    // frame was pushed.
    uint16_t ReturnIp() const { return memory_.Read16(kStack, cpu_.Regs().word[SP]); }
    uint16_t ReturnCs() const { return memory_.Read16(kStack, static_cast<uint16_t>(cpu_.Regs().word[SP] + 2)); }
    uint16_t StackAtFault() const { return static_cast<uint16_t>(cpu_.Regs().word[SP] + 6); }
    uint16_t Origin() const { return origin_; }
    Registers& Regs() { return cpu_.Regs(); }
    Memory& Mem() { return memory_; }

private:
    Memory memory_;
    Cpu cpu_;
    uint16_t origin_;
};

struct LimitCase {
    const char* name;
    uint16_t origin;
    std::vector<uint8_t> code;
    // The instructions to run, the last one the one that faults.
    uint64_t instructions;
    // What the 386 and 486 raise (none: the code runs through).
    std::optional<uint8_t> vector;
    // Where the faulting instruction starts, from the origin, and SP then.
    uint16_t faultAt;
    uint16_t stackAtFault;
    // Whether the code also runs on the 8086 and 80186, where nothing faults.
    bool alsoOnEarlierModels;
};

constexpr uint8_t kGp = Cpu::kGeneralProtectionVector;
constexpr uint8_t kSs = Cpu::kStackFaultVector;

const LimitCase kCases[] = {
    // Near transfers at the 32-bit operand size.
    {"o32 jmp rel32 beyond FFFFh", 0x100, {0x66, 0xE9, 0x00, 0x00, 0x01, 0x00}, 1, kGp, 0, 0xFFF0, false},
    {"o32 jmp rel32 below zero", 0x100, {0x66, 0xE9, 0x00, 0xFE, 0xFF, 0xFF}, 1, kGp, 0, 0xFFF0, false},
    {"o32 jmp rel32 inside", 0x100, {0x66, 0xE9, 0x00, 0x10, 0x00, 0x00}, 1, std::nullopt, 0, 0, false},
    // mov eax, 12345h; jmp eax
    {"jmp dword register", 0x100, {0x66, 0xB8, 0x45, 0x23, 0x01, 0x00, 0x66, 0xFF, 0xE0}, 2, kGp, 6, 0xFFF0, false},
    // push dword 10000h; retd: SP keeps the doubleword
    {"retd", 0x100, {0x66, 0x68, 0x00, 0x00, 0x01, 0x00, 0x66, 0xC3}, 2, kGp, 6, 0xFFEC, false},
    // o32 call rel32: nothing is pushed
    {"o32 call rel32", 0x100, {0x66, 0xE8, 0x00, 0x00, 0x01, 0x00}, 1, kGp, 0, 0xFFF0, false},
    // jnc rel32 (CF is clear)
    {"o32 jnc rel32", 0x100, {0x66, 0x0F, 0x83, 0x00, 0x00, 0x01, 0x00}, 1, kGp, 0, 0xFFF0, false},
    {"o32 jmp short past FFFFh", 0xFFF0, {0x66, 0xEB, 0x7F}, 1, kGp, 0, 0xFFF0, false},
    {"jmp short past FFFFh wraps", 0xFFF0, {0xEB, 0x7F}, 1, std::nullopt, 0, 0, true},
    {"jmp rel16 past FFFFh wraps", 0x100, {0xE9, 0x00, 0xFF}, 1, std::nullopt, 0, 0, true},
    // jmp far dword 1234h:10000h: CS stays
    {"o32 jmp far", 0x100, {0x66, 0xEA, 0x00, 0x00, 0x01, 0x00, 0x34, 0x12}, 1, kGp, 0, 0xFFF0, false},

    // Data whose last byte lies beyond FFFFh.
    {"word at FFFFh", 0x100, {0xA1, 0xFF, 0xFF}, 1, kGp, 0, 0xFFF0, true},
    {"word at FFFEh", 0x100, {0xA1, 0xFE, 0xFF}, 1, std::nullopt, 0, 0, true},
    {"word stored at FFFFh", 0x100, {0xA3, 0xFF, 0xFF}, 1, kGp, 0, 0xFFF0, true},
    {"add to the word at FFFFh", 0x100, {0x01, 0x06, 0xFF, 0xFF}, 1, kGp, 0, 0xFFF0, true},
    {"SS override", 0x100, {0x36, 0xA1, 0xFF, 0xFF}, 1, kSs, 0, 0xFFF0, true},
    // mov bp, 0FFFFh; mov ax, [bp+0]: through SS
    {"word at [bp]", 0x100, {0xBD, 0xFF, 0xFF, 0x8B, 0x46, 0x00}, 2, kSs, 3, 0xFFF0, true},
    {"doubleword at FFFDh", 0x100, {0x66, 0xA1, 0xFD, 0xFF}, 1, kGp, 0, 0xFFF0, false},
    {"doubleword at FFFCh", 0x100, {0x66, 0xA1, 0xFC, 0xFF}, 1, std::nullopt, 0, 0, false},
    // The 32-bit forms with 16-bit addresses: add [0FFFEh], eax; mov [0FFFDh], eax; mov eax, [0FFFDh]
    {"add to the doubleword at FFFEh", 0x100, {0x66, 0x01, 0x06, 0xFE, 0xFF}, 1, kGp, 0, 0xFFF0, false},
    {"doubleword stored at FFFDh", 0x100, {0x66, 0x89, 0x06, 0xFD, 0xFF}, 1, kGp, 0, 0xFFF0, false},
    {"doubleword loaded from FFFDh", 0x100, {0x66, 0x8B, 0x06, 0xFD, 0xFF}, 1, kGp, 0, 0xFFF0, false},
    {"doubleword stored at FFFCh", 0x100, {0x66, 0xC7, 0x06, 0xFC, 0xFF, 1, 2, 3, 4}, 1, std::nullopt, 0, 0, false},
    // mov sp, 2; push eax: SP stays 2
    {"o32 push at SP 2", 0x100, {0xBC, 0x02, 0x00, 0x66, 0x50}, 2, kSs, 3, 0x0002, false},
    // mov sp, 0FFFDh; pop eax
    {"o32 pop at SP FFFDh", 0x100, {0xBC, 0xFD, 0xFF, 0x66, 0x58}, 2, kSs, 3, 0xFFFD, false},
    // mov ax, [dword 0FFFFh], and mov eax, [dword 0FFFEh]
    {"word at FFFFh, 32-bit address", 0x100, {0x67, 0x8B, 0x05, 0xFF, 0xFF, 0x00, 0x00}, 1, kGp, 0, 0xFFF0, false},
    {"doubleword at FFFEh, 32-bit address",
     0x100,
     {0x67, 0x66, 0x8B, 0x05, 0xFE, 0xFF, 0x00, 0x00},
     1,
     kGp,
     0,
     0xFFF0,
     false},
    // mov ebp, 0FFFDh; mov eax, [ebp]
    {"doubleword at [ebp]",
     0x100,
     {0x66, 0xBD, 0xFD, 0xFF, 0x00, 0x00, 0x67, 0x66, 0x8B, 0x45, 0x00},
     2,
     kSs,
     6,
     0xFFF0,
     false},
    // les ax, [0FFFEh]: a far pointer of four bytes
    {"far pointer at FFFEh", 0x100, {0xC4, 0x06, 0xFE, 0xFF}, 1, kGp, 0, 0xFFF0, true},
    // mov si, 0FFFFh; lodsw
    {"lodsw at FFFFh", 0x100, {0xBE, 0xFF, 0xFF, 0xAD}, 2, kGp, 3, 0xFFF0, true},
    // mov sp, 1; push ax: SP stays 1
    {"push at SP 1", 0x100, {0xBC, 0x01, 0x00, 0x50}, 2, kSs, 3, 0x0001, true},
    // mov sp, 0FFFFh; pop ax
    {"pop at SP FFFFh", 0x100, {0xBC, 0xFF, 0xFF, 0x58}, 2, kSs, 3, 0xFFFF, true},
    // mov sp, 0FFFDh; retf: the offset comes off, the segment would not
    {"retf at SP FFFDh", 0x100, {0xBC, 0xFD, 0xFF, 0xCB}, 2, kSs, 3, 0xFFFD, true},
    // mov sp, 0FFF1h; popa: the last word would straddle
    {"popa at SP FFF1h", 0x100, {0xBC, 0xF1, 0xFF, 0x61}, 2, kSs, 3, 0xFFF1, true},
    // mov sp, 3; call far 0:0: the second word would straddle
    {"call far at SP 3", 0x100, {0xBC, 0x03, 0x00, 0x9A, 0x00, 0x00, 0x00, 0x00}, 2, kSs, 3, 0x0003, true},
    {"pop at SP FFFEh wraps", 0x100, {0xBC, 0xFE, 0xFF, 0x58, 0x58}, 3, std::nullopt, 0, 0, true},
};

TEST(CpuSegmentLimit, The386FaultsAtTheEndOfASegmentWithNothingChanged) {
    for (const LimitCase& test : kCases) {
        for (CpuModel model : {CpuModel::I80386, CpuModel::I80486}) {
            SCOPED_TRACE(std::string(test.name) + (model == CpuModel::I80386 ? " on the 386" : " on the 486"));
            LimitMachine machine(model, test.origin, test.code);
            machine.Mem().Write16(kData, 0xFFFE, 0xBEEF);
            const std::optional<uint8_t> vector = machine.Run(test.instructions);
            EXPECT_EQ(vector, test.vector);
            if (!test.vector) {
                continue;
            }
            EXPECT_EQ(machine.ReturnCs(), kCode);
            EXPECT_EQ(machine.ReturnIp(), static_cast<uint16_t>(test.origin + test.faultAt));
            EXPECT_EQ(machine.StackAtFault(), test.stackAtFault);
            EXPECT_EQ(machine.Mem().Read16(kData, 0xFFFE), 0xBEEF); // no byte of a faulting store lands
        }
    }
}

TEST(CpuSegmentLimit, The8086And80186WrapInsideTheSegment) {
    for (const LimitCase& test : kCases) {
        if (!test.alsoOnEarlierModels) {
            continue;
        }
        for (CpuModel model : {CpuModel::I8086, CpuModel::I80186}) {
            SCOPED_TRACE(std::string(test.name) + (model == CpuModel::I8086 ? " on the 8086" : " on the 80186"));
            LimitMachine machine(model, test.origin, test.code);
            EXPECT_EQ(machine.Run(test.instructions), std::nullopt);
        }
    }
}

TEST(CpuSegmentLimit, AWordAtFFFFhReadsItsSecondByteAtOffsetZeroOnThe8086) {
    // mov ax, [0FFFFh]; mov [0FFFFh], bx (BX = 5678h)
    LimitMachine machine(CpuModel::I8086, 0x100, {0xBB, 0x78, 0x56, 0xA1, 0xFF, 0xFF, 0x89, 0x1E, 0xFF, 0xFF});
    machine.Mem().Write8(kData, 0xFFFF, 0x34);
    machine.Mem().Write8(kData, 0x0000, 0x12);
    EXPECT_EQ(machine.Run(3), std::nullopt);
    EXPECT_EQ(machine.Regs().word[AX], 0x1234);
    EXPECT_EQ(machine.Mem().Read8(kData, 0xFFFF), 0x78);
    EXPECT_EQ(machine.Mem().Read8(kData, 0x0000), 0x56);
}

// Code whose own bytes reach offset FFFFh: a 386 fetching past the limit of
// CS raises a general protection fault at the instruction, the 8086 and 80186
// go on fetching at offset 0.
struct CodeEndCase {
    const char* name;
    uint16_t origin;
    // Written from the origin on, wrapping to offset 0 of the segment.
    std::vector<uint8_t> code;
    uint64_t instructions;
    // Whether the 386 and 486 fault at the origin.
    bool faults;
    // AX, BX and IP after the run on the 8086 (and on the 386 where nothing
    // faults).
    uint16_t ax;
    uint16_t bx;
    uint16_t ip;
};

const CodeEndCase kCodeEndCases[] = {
    // mov ax, 1234h; inc bx
    {"an immediate past FFFFh", 0xFFFE, {0xB8, 0x34, 0x12, 0x43}, 2, true, 0x1234, 1, 0x0002},
    {"an instruction ending at FFFFh", 0xFFFD, {0xB8, 0x34, 0x12, 0x43}, 2, false, 0x1234, 1, 0x0001},
    // inc ax at FFFFh, then inc bx at 0
    {"a one-byte instruction at FFFFh", 0xFFFF, {0x40, 0x43}, 2, false, 1, 1, 0x0001},
    // mov ax, bx: the ModR/M byte at offset 0
    {"a ModR/M byte past FFFFh", 0xFFFF, {0x8B, 0xC3}, 1, true, 0, 0, 0x0001},
    // cs: mov ax, [0]: the prefix alone fits
    {"a prefix at FFFFh", 0xFFFF, {0x2E, 0xA1, 0x00, 0x00}, 1, true, 0x00A1, 0, 0x0003},
    // mov ax, [bp+si+1234h]: the displacement's last byte at FFFFh
    {"a displacement ending at FFFFh", 0xFFFC, {0x8B, 0x82, 0x34, 0x12}, 1, false, 0, 0, 0x0000},
    {"a displacement past FFFFh", 0xFFFD, {0x8B, 0x82, 0x34, 0x12}, 1, true, 0, 0, 0x0001},
};

void PrintTo(const CodeEndCase& test, std::ostream* out) { *out << test.name; }

class CodeEndTest : public testing::TestWithParam<CodeEndCase> {
protected:
    static void WriteCode(LimitMachine& machine, const CodeEndCase& test) {
        for (std::size_t i = 0; i < test.code.size(); ++i) {
            machine.Mem().Write8(kCode, static_cast<uint16_t>(test.origin + i), test.code[i]);
        }
    }
};

TEST_P(CodeEndTest, The386FaultsAtAnInstructionThatRunsPastTheCodeSegment) {
    const CodeEndCase& test = GetParam();
    for (CpuModel model : {CpuModel::I80386, CpuModel::I80486}) {
        SCOPED_TRACE(model == CpuModel::I80386 ? "on the 386" : "on the 486");
        LimitMachine machine(model, test.origin, {});
        WriteCode(machine, test);
        const std::optional<uint8_t> vector = machine.Run(test.instructions);
        if (!test.faults) {
            EXPECT_EQ(vector, std::nullopt);
            EXPECT_EQ(machine.Regs().word[AX], test.ax);
            EXPECT_EQ(machine.Regs().word[BX], test.bx);
            EXPECT_EQ(machine.Regs().ip, test.ip);
            continue;
        }
        EXPECT_EQ(vector, Cpu::kGeneralProtectionVector);
        EXPECT_EQ(machine.ReturnCs(), kCode);
        EXPECT_EQ(machine.ReturnIp(), test.origin);
        EXPECT_EQ(machine.StackAtFault(), 0xFFF0);
        EXPECT_EQ(machine.Regs().word[AX], 0);
    }
}

TEST_P(CodeEndTest, The8086And80186WrapToOffsetZero) {
    const CodeEndCase& test = GetParam();
    for (CpuModel model : {CpuModel::I8086, CpuModel::I80186}) {
        SCOPED_TRACE(model == CpuModel::I8086 ? "on the 8086" : "on the 80186");
        LimitMachine machine(model, test.origin, {});
        WriteCode(machine, test);
        EXPECT_EQ(machine.Run(test.instructions), std::nullopt);
        EXPECT_EQ(machine.Regs().word[AX], test.ax);
        EXPECT_EQ(machine.Regs().word[BX], test.bx);
        EXPECT_EQ(machine.Regs().ip, test.ip);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CodeEndTest, testing::ValuesIn(kCodeEndCases),
                         [](const testing::TestParamInfo<CodeEndCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace kestrel::dos
