/*
 * Width-generic helpers for the instruction executors. Each template picks its 8-, 16- or 32-bit
 * accessor with if constexpr on sizeof(T), so one handler body serves every operand size. ReadRm
 * and WriteRm take their memory operand from eaBase_ and eaOffset_, which ComputeEffectiveAddress
 * fills for the current ModRM byte, so that must run first for the instruction. Alu,
 * SignZeroParity and PF build or read the arithmetic flags, PF through the lazyMode_ and
 * lazyResult_ state. JumpShort and ComputeEffectiveAddress consume instruction bytes through the
 * Cursor they are given.
 */
#pragma once
// Small templates of the processor shared by the files that execute
// instructions; kept out of cpu.hpp so that users of the class do not see them.

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu.hpp"

namespace kestrel::dos {

template <typename T> inline T Cpu::ReadRm() const {
    if constexpr (sizeof(T) == 1) {
        return ReadRm8();
    } else if constexpr (sizeof(T) == 2) {
        return ReadRm16();
    } else {
        // In the 32-bit form, a register operand is the dword chosen by RmField. Otherwise four
        // bytes are read at eaBase_ plus eaOffset_, checked against the operand limit.
        return OperandIsRegister() ? regs_.Dword(RmField()) : Read32(eaBase_, eaOffset_, Limit::Operand);
    }
}

template <typename T> inline void Cpu::WriteRm(T value) {
    if constexpr (sizeof(T) == 1) {
        WriteRm8(value);
    } else if constexpr (sizeof(T) == 2) {
        WriteRm16(value);
    } else if (OperandIsRegister()) {
        regs_.SetDword(RmField(), value);
    } else {
        Write32(eaBase_, eaOffset_, value, Limit::Operand);
    }
}

template <typename T> inline T Cpu::GetReg(unsigned index) const {
    if constexpr (sizeof(T) == 1) {
        return regs_.Byte(index);
    } else if constexpr (sizeof(T) == 2) {
        return regs_.word[index];
    } else {
        return regs_.Dword(index);
    }
}

template <typename T> inline void Cpu::SetReg(unsigned index, T value) {
    if constexpr (sizeof(T) == 1) {
        regs_.SetByte(index, value);
    } else if constexpr (sizeof(T) == 2) {
        regs_.word[index] = value;
    } else {
        regs_.SetDword(index, value);
    }
}

template <typename W> inline void Cpu::PushSized(W value) {
    if constexpr (sizeof(W) == 2) {
        Push(value);
    } else {
        Push32(value);
    }
}

template <typename W> inline W Cpu::PopSized() {
    if constexpr (sizeof(W) == 2) {
        return Pop();
    } else {
        return Pop32();
    }
}

// IP is 16 bits wide, so a 32-bit target above FFFFh throws the general protection fault; for
// example 10000h throws and 0FFFFh returns FFFFh. 16-bit targets pass through unchanged.
template <typename W> inline uint16_t Cpu::CodeOffset(W target) {
    if constexpr (sizeof(W) == 4) {
        if (target > 0xFFFF) {
            throw AddressFault{kGeneralProtectionVector};
        }
    }
    return static_cast<uint16_t>(target);
}

template <typename T> inline uint16_t Cpu::SignZeroParity(T result) {
    // The top bit of T: 80h for bytes, 8000h for words, 80000000h for dwords.
    constexpr T kSignBit = static_cast<T>(T{1} << (sizeof(T) * 8 - 1));
    uint16_t flags = 0;
    if ((result & kSignBit) != 0) {
        flags |= flag::SF;
    }
    if (result == 0) {
        flags |= flag::ZF;
    }
    // Parity looks only at the low byte of the result, whatever the width.
    if (flag::kEvenParity[result & 0xFF]) {
        flags |= flag::PF;
    }
    return flags;
}

// The operation is the 3-bit ALU number of the encoding: 0 ADD, 1 OR, 2 ADC, 3 SBB, 4 AND, 5 SUB,
// 6 XOR. ADC and SBB take the carry in from CF().
template <typename T> inline T Cpu::Alu(unsigned operation, T a, T b) {
    switch (operation) {
    case 0: return Add<T>(a, b, 0);
    case 1: return Logic<T>(static_cast<T>(a | b));
    case 2: return Add<T>(a, b, CF() ? 1 : 0);
    case 3: return Sub<T>(a, b, CF() ? 1 : 0);
    case 4: return Logic<T>(static_cast<T>(a & b));
    case 5: return Sub<T>(a, b, 0);
    case 6: return Logic<T>(static_cast<T>(a ^ b));
    // Operation 7 and any larger value subtract only to set the flags and return a unchanged;
    // callers also skip the write-back for 7.
    default: Sub<T>(a, b, 0); return a;
    }
}

// The reg field of the ModRM byte selects the shift or rotate kind. Callers pass a count they have
// already masked or fixed.
template <typename T> inline void Cpu::Group2(unsigned count) {
    WriteRm<T>(ShiftRotate<T>(RegField(), ReadRm<T>(), count));
}

// The displacement byte is fetched even when the jump is not taken, so the cursor always ends past
// the instruction. A taken jump wraps in 16 bits: ip FFF0h plus 20h gives 0010h.
inline void Cpu::JumpShort(Cursor& cursor, bool condition) {
    const auto displacement = static_cast<int8_t>(Fetch8(cursor));
    if (condition) {
        cursor.ip = static_cast<uint16_t>(cursor.ip + displacement);
    }
}

inline bool Cpu::PF() const {
    if (lazyMode_ == kFlagsExact) {
        return (flags_ & flag::PF) != 0;
    }
    // A lazy byte result is read from bits 8-15 of lazyResult_, any other lazy result from bits
    // 0-7.
    const unsigned low = lazyMode_ == kLazyByte ? (lazyResult_ >> 8) & 0xFF : lazyResult_ & 0xFF;
    return flag::kEvenParity[low];
}

// 16-bit addressing: rm picks the base and index registers and mod picks the displacement. Forms
// built on BP default to SS and all others to DS. Sums wrap at 16 bits, so BX=FFFFh with SI=2
// gives 0001h.
inline void Cpu::ComputeEffectiveAddress(Cursor& cursor) {
    const unsigned mod = modrm_ >> 6;
    uint16_t offset = 0;
    unsigned segment = DS;
    switch (modrm_ & 7) {
    case 0: offset = static_cast<uint16_t>(regs_.word[BX] + regs_.word[SI]); break;
    case 1: offset = static_cast<uint16_t>(regs_.word[BX] + regs_.word[DI]); break;
    case 2:
        offset = static_cast<uint16_t>(regs_.word[BP] + regs_.word[SI]);
        segment = SS;
        break;
    case 3:
        offset = static_cast<uint16_t>(regs_.word[BP] + regs_.word[DI]);
        segment = SS;
        break;
    case 4: offset = regs_.word[SI]; break;
    case 5: offset = regs_.word[DI]; break;
    case 6:
        // mod 0 with rm 6 has no base register: the offset is a 16-bit address taken from the
        // instruction.
        if (mod == 0) {
            offset = Fetch16(cursor);
        } else {
            offset = regs_.word[BP];
            segment = SS;
        }
        break;
    // rm 7 is BX alone.
    default: offset = regs_.word[BX]; break;
    }
    if (mod == 1) {
        // A byte displacement is sign-extended, so FEh subtracts 2.
        offset = static_cast<uint16_t>(offset + static_cast<int8_t>(Fetch8(cursor)));
    } else if (mod == 2) {
        offset = static_cast<uint16_t>(offset + Fetch16(cursor));
    }
    eaOffset_ = offset;
    // A segment prefix replaces the default segment, including the SS of the BP forms.
    eaBase_ = SegmentBase(segOverride_ != kNoOverride ? unsigned{segOverride_} : segment);
}

} // namespace kestrel::dos
