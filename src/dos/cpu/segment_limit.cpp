// The end of a segment. The 8086 and 80186 wrap a word at offset FFFFh to
// offset 0 of the same segment; a 386 in real mode has a limit of FFFFh on
// every segment and faults on an access whose last byte lies beyond it:
// interrupt 12 through SS, interrupt 13 otherwise. These paths run only for
// an access that reaches the end, so the hot path pays one compare. An
// instruction whose own bytes run past FFFFh faults on a 386 as well.

#include <array>

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu.hpp"
#include "util/x86/instruction_length.hpp"

namespace kestrel::dos {

uint8_t Cpu::LimitFaultVector(Limit limit) const {
    unsigned segment = DS;
    switch (limit) {
    case Limit::Stack: segment = SS; break;
    case Limit::Extra: segment = ES; break;
    case Limit::Operand:
        if (addressSize32_) {
            return eaFaultVector_;
        } else {
            // The 16-bit forms through BP: [bp+si], [bp+di] and [bp+disp].
            const unsigned rm = RmField();
            if (rm == 2 || rm == 3 || (rm == 6 && (modrm_ >> 6) != 0)) {
                segment = SS;
            }
        }
        [[fallthrough]];
    default:
        if (segOverride_ != kNoOverride) {
            segment = segOverride_;
        }
        break;
    }
    return segment == SS ? kStackFaultVector : kGeneralProtectionVector;
}

void Cpu::CheckSegmentEnd(uint16_t offset, unsigned size, Limit limit) const {
    if (model_ >= CpuModel::I80386 && limit != Limit::Wrap && uint32_t{offset} + size > 0x10000) {
        throw AddressFault{LimitFaultVector(limit)};
    }
}

uint16_t Cpu::Read16AtEdge(uint32_t base, uint16_t offset, Limit limit) const {
    CheckSegmentEnd(offset, 2, limit);
    return static_cast<uint16_t>(Read8(base, offset) | (Read8(base, static_cast<uint16_t>(offset + 1)) << 8));
}

void Cpu::Write16AtEdge(uint32_t base, uint16_t offset, uint16_t value, Limit limit) {
    CheckSegmentEnd(offset, 2, limit);
    Write8(base, offset, static_cast<uint8_t>(value));
    Write8(base, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

uint32_t Cpu::Read32AtEdge(uint32_t base, uint16_t offset, Limit limit) const {
    CheckSegmentEnd(offset, 4, limit);
    return Read16(base, offset, limit) | (uint32_t{Read16(base, static_cast<uint16_t>(offset + 2), limit)} << 16);
}

void Cpu::Write32AtEdge(uint32_t base, uint16_t offset, uint32_t value, Limit limit) {
    CheckSegmentEnd(offset, 4, limit);
    Write16(base, offset, static_cast<uint16_t>(value), limit);
    Write16(base, static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(value >> 16), limit);
}

void Cpu::CheckCodeEnd(uint16_t start) const {
    if (model_ < CpuModel::I80386) {
        return;
    }
    std::array<uint8_t, kMaxInstructionLength> code{};
    const uint32_t base = SegmentBase(CS);
    for (unsigned i = 0; i < code.size(); ++i) {
        code[i] = Read8(base, static_cast<uint16_t>(start + i));
    }
    if (start + InstructionLength(code) > 0x10000) {
        throw AddressFault{kGeneralProtectionVector};
    }
}

void Cpu::CheckOddStackRun(unsigned bytes, bool push) const {
    const uint32_t sp = regs_.word[SP];
    // Words pushed go below SP and reach offset FFFFh only by wrapping past
    // zero; words popped go up from SP and meet it before they wrap.
    const bool straddles = push ? sp < bytes : sp + bytes - 1 > 0xFFFF;
    if (straddles && model_ >= CpuModel::I80386) {
        throw AddressFault{kStackFaultVector};
    }
}

} // namespace kestrel::dos
