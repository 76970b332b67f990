// The host processor as the oracle for the integer instructions whose
// results and defined flags are the same on x86-64: each case runs the same
// instruction bytes on the 486 model and on the host (where the operand-size
// prefix means the opposite: 66h selects 16 bits in 64-bit mode, 32 bits in
// real mode) from the same random registers and flags, and compares the four
// registers and the flags the instruction defines.
//
// Flags left undefined, and so not compared: AF after AND, OR, XOR, shifts,
// double shifts and multiplies; SF, ZF, AF and PF after MUL and IMUL; OF,
// SF, AF and PF after BT, BTS, BTR and BTC; everything but ZF after BSF and
// BSR (and their destination when the source is zero); OF after a shift or
// rotate by more than one, and CF after SHL or SHR by the operand's width or
// more; a double shift of 16 bits by more than 16 altogether.

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kArithmeticFlags = flag::kArithmetic;

enum class Form : uint8_t {
    Arithmetic, // all six flags
    Logic,      // AF undefined
    Shift,      // SHL, SHR, SAR by CL
    Rotate,     // ROL, ROR, RCL, RCR by CL
    Multiply,   // only CF and OF
    BitTest,    // CF, and ZF as it was
    BitScan,    // ZF; the destination only for a nonzero source
    DoubleShift,
    NoFlags,
};

struct Operation {
    const char* name;
    std::vector<uint8_t> bytes; // without an operand-size prefix
    Form form;
    bool bytes8;            // has an 8-bit form: `bytes` with the low opcode bit clear
    bool shiftLeft = false; // for the CF rule of SHL
};

// AL/AX/EAX is the destination (r/m 0), BL/BX/EBX the source (reg 3), CL the count.
const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"ADD", {0x01, 0xD8}, Form::Arithmetic, true},
        {"OR", {0x09, 0xD8}, Form::Logic, true},
        {"ADC", {0x11, 0xD8}, Form::Arithmetic, true},
        {"SBB", {0x19, 0xD8}, Form::Arithmetic, true},
        {"AND", {0x21, 0xD8}, Form::Logic, true},
        {"SUB", {0x29, 0xD8}, Form::Arithmetic, true},
        {"XOR", {0x31, 0xD8}, Form::Logic, true},
        {"CMP", {0x39, 0xD8}, Form::Arithmetic, true},
        // The register-destination and immediate forms (EAX = EAX op EBX, or op an immediate).
        {"ADD r,r/m", {0x03, 0xC3}, Form::Arithmetic, true},
        {"ADC r,r/m", {0x13, 0xC3}, Form::Arithmetic, true},
        {"SUB r,r/m", {0x2B, 0xC3}, Form::Arithmetic, true},
        {"XOR r,r/m", {0x33, 0xC3}, Form::Logic, true},
        {"CMP r,r/m", {0x3B, 0xC3}, Form::Arithmetic, true},
        {"ADD imm8", {0x83, 0xC0, 0x85}, Form::Arithmetic, false},
        {"SBB imm8", {0x83, 0xD8, 0x7F}, Form::Arithmetic, false},
        {"AND imm8", {0x83, 0xE0, 0x9C}, Form::Logic, false},
        {"CMP imm8", {0x83, 0xF8, 0x01}, Form::Arithmetic, false},
        {"TEST", {0x85, 0xD8}, Form::Logic, true},
        {"MOV r,r/m", {0x8B, 0xC3}, Form::NoFlags, true},
        {"IMUL r,r/m,imm8", {0x6B, 0xC3, 0x85}, Form::Multiply, false},
        {"CDQ", {0x99}, Form::NoFlags, false},
        {"INC", {0xFF, 0xC0}, Form::Arithmetic, true},
        {"DEC", {0xFF, 0xC8}, Form::Arithmetic, true},
        {"NEG", {0xF7, 0xD8}, Form::Arithmetic, true},
        {"ROL", {0xD3, 0xC0}, Form::Rotate, true},
        {"ROR", {0xD3, 0xC8}, Form::Rotate, true},
        {"RCL", {0xD3, 0xD0}, Form::Rotate, true},
        {"RCR", {0xD3, 0xD8}, Form::Rotate, true},
        {"SHL", {0xD3, 0xE0}, Form::Shift, true, true},
        {"SHR", {0xD3, 0xE8}, Form::Shift, true, true},
        {"SAR", {0xD3, 0xF8}, Form::Shift, true},
        {"MUL", {0xF7, 0xE3}, Form::Multiply, true},
        {"IMUL", {0xF7, 0xEB}, Form::Multiply, true},
        {"IMUL r,r/m", {0x0F, 0xAF, 0xC3}, Form::Multiply, false},
        {"BT", {0x0F, 0xA3, 0xD8}, Form::BitTest, false},
        {"BTS", {0x0F, 0xAB, 0xD8}, Form::BitTest, false},
        {"BTR", {0x0F, 0xB3, 0xD8}, Form::BitTest, false},
        {"BTC", {0x0F, 0xBB, 0xD8}, Form::BitTest, false},
        {"BSF", {0x0F, 0xBC, 0xC3}, Form::BitScan, false},
        {"BSR", {0x0F, 0xBD, 0xC3}, Form::BitScan, false},
        {"SHLD", {0x0F, 0xA5, 0xD8}, Form::DoubleShift, false},
        {"SHRD", {0x0F, 0xAD, 0xD8}, Form::DoubleShift, false},
        {"XADD", {0x0F, 0xC1, 0xD8}, Form::Arithmetic, true},
        {"CMPXCHG", {0x0F, 0xB1, 0xD9}, Form::Arithmetic, true},
        {"BSWAP", {0x0F, 0xC8}, Form::NoFlags, false},
    };
    return operations;
}

struct State {
    std::array<uint32_t, 4> regs; // EAX, ECX, EDX, EBX
    uint16_t flags;
};

// The bytes of one instruction at one operand size, for real mode or for
// the host's 64-bit mode.
std::vector<uint8_t> Encode(const Operation& op, unsigned bits, bool host) {
    std::vector<uint8_t> bytes = op.bytes;
    if (bits == 8) {
        const std::size_t opcode = op.bytes[0] == 0x0F ? 1 : 0;
        bytes[opcode] = static_cast<uint8_t>(bytes[opcode] & ~1);
    } else if ((bits == 32) != host) {
        bytes.insert(bytes.begin(), uint8_t{0x66});
    }
    return bytes;
}

// The flags to compare after `op` ran on `before`.
uint16_t DefinedFlags(const Operation& op, unsigned bits, const State& before) {
    const unsigned count = before.regs[1] & 0x1F;
    switch (op.form) {
    case Form::Arithmetic: return kArithmeticFlags;
    case Form::Logic: return kArithmeticFlags & ~flag::AF;
    case Form::Multiply: return flag::CF | flag::OF;
    case Form::BitTest: return flag::CF | flag::ZF;
    case Form::BitScan: return flag::ZF;
    case Form::NoFlags: return kArithmeticFlags;
    case Form::Rotate: return count == 1 ? kArithmeticFlags : kArithmeticFlags & ~flag::OF;
    case Form::Shift: {
        if (count == 0) {
            return kArithmeticFlags;
        }
        uint16_t defined = kArithmeticFlags & ~flag::AF;
        if (count != 1) {
            defined &= ~flag::OF;
        }
        if (op.shiftLeft && count >= bits) {
            defined &= ~flag::CF;
        }
        return defined;
    }
    case Form::DoubleShift:
        if (count == 0) {
            return kArithmeticFlags;
        }
        return count == 1 ? kArithmeticFlags & ~flag::AF : kArithmeticFlags & ~(flag::AF | flag::OF);
    }
    return kArithmeticFlags;
}

// The 486 model, built once: a machine's megabyte of memory for every case
// would make the run slow, under the sanitizers most of all.
class Emulated486 {
public:
    State Run(const std::vector<uint8_t>& bytes, const State& before) {
        memory_.CopyIn(kCode, 0x100, bytes);
        Registers& regs = cpu_.Regs();
        regs.segment = {kCode, kCode, kCode, kCode, 0, 0};
        regs.ip = 0x100;
        for (unsigned r = 0; r < 4; ++r) {
            regs.SetDword(r, before.regs[r]);
        }
        cpu_.SetFlags(before.flags);
        cpu_.Run(1);
        State after{};
        for (unsigned r = 0; r < 4; ++r) {
            after.regs[r] = regs.Dword(r);
        }
        after.flags = cpu_.Flags();
        return after;
    }

private:
    Memory memory_;
    Cpu cpu_{memory_, nullptr, CpuModel::I80486};
};

#if defined(__x86_64__)

// A page the host may execute, holding one instruction and a RET.
class HostCode {
public:
    HostCode() {
        page_ = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    ~HostCode() {
        if (Usable()) {
            ::munmap(page_, kSize);
        }
    }
    HostCode(const HostCode&) = delete;
    HostCode& operator=(const HostCode&) = delete;
    bool Usable() const { return page_ != MAP_FAILED; }

    State Run(const std::vector<uint8_t>& bytes, const State& before) {
        auto* code = static_cast<uint8_t*>(page_);
        std::memcpy(code, bytes.data(), bytes.size());
        code[bytes.size()] = 0xC3;
        uint64_t rax = before.regs[0];
        uint64_t rcx = before.regs[1];
        uint64_t rdx = before.regs[2];
        uint64_t rbx = before.regs[3];
        uint64_t flags = before.flags | 0x0202u;
        // The pushes stay clear of the red zone below RSP.
        asm volatile("sub $128, %%rsp\n\t"
                     "push %[flags]\n\t"
                     "popfq\n\t"
                     "call *%[code]\n\t"
                     "pushfq\n\t"
                     "pop %[flags]\n\t"
                     "add $128, %%rsp\n\t"
                     : "+a"(rax), "+b"(rbx), "+c"(rcx), "+d"(rdx), [flags] "+r"(flags)
                     : [code] "r"(code)
                     : "cc", "memory");
        return {{static_cast<uint32_t>(rax), static_cast<uint32_t>(rcx), static_cast<uint32_t>(rdx),
                 static_cast<uint32_t>(rbx)},
                static_cast<uint16_t>(flags)};
    }

private:
    static constexpr std::size_t kSize = 4096;
    void* page_;
};

// Random operands, with the edges (zero, one, the sign bit, all ones) often.
uint32_t Operand(std::mt19937& random) {
    static constexpr uint32_t kEdges[] = {0,      1,      0x7F,       0x80,       0xFF,      0x7FFF,
                                          0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    if (random() % 4 == 0) {
        return kEdges[random() % std::size(kEdges)];
    }
    return static_cast<uint32_t>(random());
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

TEST(CpuHostOracle, IntegerInstructionsMatchTheHostProcessor) {
    HostCode host;
    if (!host.Usable()) {
        GTEST_SKIP() << "the host does not allow executable memory for the oracle";
    }
    Emulated486 emulator;
    std::mt19937 random(386486);
    constexpr int kRounds = 1500;
    for (const Operation& op : Operations()) {
        for (unsigned bits : {8u, 16u, 32u}) {
            if ((bits == 8 && !op.bytes8) || (op.form == Form::NoFlags && bits != 32)) {
                continue;
            }
            const std::vector<uint8_t> emulated = Encode(op, bits, false);
            const std::vector<uint8_t> native = Encode(op, bits, true);
            int failures = 0;
            for (int round = 0; round < kRounds && failures < 3; ++round) {
                State before{{Operand(random), Operand(random), Operand(random), Operand(random)},
                             static_cast<uint16_t>(random() & kArithmeticFlags)};
                if (op.form == Form::DoubleShift && bits == 16) {
                    before.regs[1] = (before.regs[1] & ~0x1Fu) | (random() % 17);
                }
                if (std::string_view(op.name) == "CMPXCHG" && random() % 2 == 0) {
                    before.regs[1] = before.regs[0]; // the compare succeeds
                }
                const State expected = host.Run(native, before);
                const State actual = emulator.Run(emulated, before);
                const uint16_t defined = DefinedFlags(op, bits, before);
                bool same = (expected.flags & defined) == (actual.flags & defined);
                for (unsigned r = 0; r < 4; ++r) {
                    const bool undefinedDestination = op.form == Form::BitScan && r == 0 &&
                                                      (bits == 16 ? (before.regs[3] & 0xFFFF) : before.regs[3]) == 0;
                    same = same && (undefinedDestination || expected.regs[r] == actual.regs[r]);
                }
                if (!same) {
                    ++failures;
                    ADD_FAILURE() << op.name << " (" << bits << " bits) from EAX=" << Hex(before.regs[0])
                                  << " ECX=" << Hex(before.regs[1]) << " EDX=" << Hex(before.regs[2])
                                  << " EBX=" << Hex(before.regs[3]) << " flags=" << Hex(before.flags)
                                  << ": host EAX=" << Hex(expected.regs[0]) << " ECX=" << Hex(expected.regs[1])
                                  << " EDX=" << Hex(expected.regs[2]) << " EBX=" << Hex(expected.regs[3])
                                  << " flags=" << Hex(expected.flags & defined) << ", ours EAX=" << Hex(actual.regs[0])
                                  << " ECX=" << Hex(actual.regs[1]) << " EDX=" << Hex(actual.regs[2])
                                  << " EBX=" << Hex(actual.regs[3]) << " flags=" << Hex(actual.flags & defined);
                }
            }
        }
    }
}

#else

TEST(CpuHostOracle, IntegerInstructionsMatchTheHostProcessor) {
    GTEST_SKIP() << "the host-processor oracle needs an x86-64 host";
}

#endif

} // namespace
} // namespace kestrel::dos
