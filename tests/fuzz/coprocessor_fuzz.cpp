// Coprocessor programs from anywhere: a state image that FRSTOR loads
// (registers, tags, TOP, control and status words, all as the bytes say),
// then a stream of ESC instructions, some behind WAIT, whose memory operands
// fall in a small buffer of the bytes too, run by the processor. Whatever
// they compute, the run ends at the HLT after them or, on an unmasked
// exception, at the waiting instruction that found it; and the host's own
// x87, which does the arithmetic, is left as the caller had it.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "dos/cpu/cpu.hpp"
#include "dos/fpu/fpu.hpp"
#include "dos/memory.hpp"
#include "fuzz_target.hpp"

namespace {

using kestrel::dos::Cpu;
using kestrel::dos::EscapeInstruction;
using kestrel::dos::Fpu;
using kestrel::dos::Memory;
using kestrel::dos::Registers;
using kestrel::dos::StopReason;

constexpr uint16_t kCodeSegment = 0x1000;
constexpr uint16_t kDataSegment = 0x2000;
constexpr uint16_t kCodeStart = 0x0100;
// The state image FRSTOR reads (94 bytes in the 16-bit real-mode layout) and
// the buffer the instructions' operands point into; the largest operand
// (FSAVE's image) still fits from the last offset an instruction can name.
constexpr std::size_t kStateImageSize = 94;
constexpr std::size_t kBufferSize = 256 + kStateImageSize;
constexpr std::size_t kBytesPerInstruction = 3;
constexpr std::size_t kMaxInstructions = 256;
constexpr uint8_t kWait = 0x9B;
constexpr uint8_t kHalt = 0xF4;
// ModR/M mod 00, r/m 110: a 16-bit direct address follows.
constexpr uint8_t kDirectAddress = 0x06;

using fuzz::Require;

// What the caller of the coprocessor may rely on in the host's x87: its
// control word, and an empty register stack with TOP where it was.
struct HostX87 {
    uint16_t control;
    uint16_t top;
    uint16_t tags;
    bool operator==(const HostX87&) const = default;
};

HostX87 ReadHostX87() {
    // FNSTENV masks every exception after it stores; FLDENV puts them back.
    std::array<uint32_t, 7> environment{};
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment));
    return {static_cast<uint16_t>(environment[0]), static_cast<uint16_t>((environment[1] >> 11) & 7),
            static_cast<uint16_t>(environment[2])};
}

// The instruction stream: each group of three bytes is an ESC opcode (with
// a WAIT before it when bit 3 says so), a ModR/M byte, and for a memory
// form the operand's offset in the buffer.
std::vector<uint8_t> Program(std::span<const uint8_t> stream) {
    std::vector<uint8_t> code;
    for (std::size_t i = 0; i + kBytesPerInstruction <= stream.size() && i / kBytesPerInstruction < kMaxInstructions;
         i += kBytesPerInstruction) {
        const uint8_t selector = stream[i];
        uint8_t modrm = stream[i + 1];
        if ((selector & 0x08) != 0) {
            code.push_back(kWait);
        }
        code.push_back(static_cast<uint8_t>(0xD8 | (selector & 7)));
        if (modrm >= 0xC0) {
            code.push_back(modrm);
            continue;
        }
        modrm = static_cast<uint8_t>((modrm & 0x38) | kDirectAddress);
        code.push_back(modrm);
        code.push_back(stream[i + 2]);
        code.push_back(0x00);
    }
    code.push_back(kHalt);
    return code;
}

bool IsWaitingAt(const Memory& memory, const Registers& regs) {
    const uint8_t op = memory.Read8(regs.segment[kestrel::dos::CS], regs.ip);
    return op == kWait || (op >= 0xD8 && op <= 0xDF);
}

void FuzzCoprocessor(std::span<const uint8_t> data) {
    const HostX87 before = ReadHostX87();
    {
        // One megabyte cleared for every input would cost more than the run;
        // each run writes all of the memory it can reach.
        static Memory memory;
        Fpu fpu(memory);
        Cpu cpu(memory);
        cpu.AttachCoprocessor(&fpu);

        // The buffer holds the state image first and the rest of the bytes
        // after it; the instructions are the bytes after the image.
        std::vector<uint8_t> buffer(kBufferSize, 0);
        std::copy_n(data.begin(), std::min(data.size(), kBufferSize), buffer.begin());
        memory.CopyIn(kDataSegment, 0, buffer);
        EscapeInstruction restore;
        restore.opcode = 0xDD;
        restore.modrm = 0x20 | kDirectAddress; // FRSTOR
        restore.operand = {uint32_t{kDataSegment} << 4, 0};
        uint16_t ax = 0;
        Require(fpu.Execute(restore, ax) == kestrel::dos::EscapeResult::Done);

        const std::vector<uint8_t> code = Program(data.subspan(std::min(data.size(), kStateImageSize)));
        memory.CopyIn(kCodeSegment, kCodeStart, code);
        Registers& regs = cpu.Regs();
        regs.segment = {kDataSegment, kCodeSegment, kDataSegment, kDataSegment, 0, 0};
        regs.ip = kCodeStart;
        regs.word[kestrel::dos::SP] = 0xFFFE;

        const kestrel::dos::RunResult result = cpu.Run(2 * code.size() + 1);
        if (result.reason == StopReason::CoprocessorError) {
            Require(fpu.ExceptionPending());
            Require(IsWaitingAt(memory, regs));
            Require(!fpu.PendingExceptionText().empty());
        } else {
            Require(result.reason == StopReason::Halted);
            Require(regs.ip == kCodeStart + code.size());
        }
        Require(fpu.Top() < 8);
    }
    Require(ReadHostX87() == before);
}

std::vector<std::string> Seeds() {
    // After an FNINIT's image (control word 037Fh, every tag empty): FLD1,
    // FLDPI, FDIV, FSQRT, FST to memory, FLDCW from memory with the zero
    // divide unmasked, FLDZ, FDIVP, and a WAIT that finds the exception.
    std::string image(kStateImageSize, '\0');
    image[0] = '\x7F';
    image[1] = '\x03';
    image[4] = '\xFF';
    image[5] = '\xFF';
    const std::string stream = {'\x01', '\xE8', '\0', '\x01', '\xEB', '\0',   '\x00', '\xF1', '\0',
                                '\x01', '\xFA', '\0', '\x05', '\x10', '\x60', '\x01', '\x28', '\x70',
                                '\x01', '\xEE', '\0', '\x0E', '\xF9', '\0',   '\x09', '\xE0', '\0'};
    std::string unmasked = image;
    unmasked[0] = '\x40';
    return {image + stream, unmasked + stream, image + std::string(90, '\xDB')};
}

fuzz::Registration g_registration{"coprocessor", FuzzCoprocessor, Seeds()};

} // namespace
