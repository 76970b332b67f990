// The 386's and 486's two-byte opcodes (0Fh xx) that real-mode programs use:
// near conditional jumps, SETcc, MOVZX and MOVSX, the bit tests and scans,
// the double shifts, IMUL r,r/m, FS and GS, LSS/LFS/LGS, and the 486's
// BSWAP, XADD, CMPXCHG and CPUID. The rest are invalid opcodes here.

#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

// Leaf 1 packs these into EAX, with the family in bits 8 to 11 and the model in bits 4 to 7: (4 <<
// 8) | (1 << 4) = 410h.
constexpr uint8_t kCpuidFamily = 4;
constexpr uint8_t kCpuidModel = 1;
// Leaf 1's EDX: a floating-point unit on the chip.
constexpr uint32_t kCpuidFpu = 1;
// A vendor of our own: a program that looks for one will not find a real one.
constexpr char kCpuidVendor[] = "KestrelDOS86";

// Takes four characters of the vendor string from 4 * index, first character in the low byte. Leaf
// 0 returns words 0, 1 and 2 in EBX, EDX and ECX.
uint32_t VendorWord(unsigned index) {
    uint32_t value = 0;
    for (unsigned i = 0; i < 4; ++i) {
        value |= uint32_t{static_cast<uint8_t>(kCpuidVendor[index * 4 + i])} << (8 * i);
    }
    return value;
}

} // namespace

// Executes the opcode byte after 0Fh at operand width W and address size A32. It answers false for
// opcodes not run here: among them are the 486's on an earlier model, register forms of LSS, LFS
// and LGS, and 0F BA with a reg field below 4. Bytes fetched by then stay consumed.
template <typename W, bool A32> bool Cpu::ExecuteTwoByte(Cursor& cursor) {
    const uint8_t op = Fetch8(cursor);
    const bool is486 = model_ >= CpuModel::I80486;
    auto loadFarPointer = [&](unsigned segment) {
        DecodeOperand<A32>(cursor);
        if (OperandIsRegister()) {
            return false;
        }
        // The whole far pointer, offset then 16-bit segment, is checked as one operand of 4 or 6
        // bytes.
        CheckOperandEnd(sizeof(W) + 2);
        W offset;
        if constexpr (sizeof(W) == 4) {
            offset = Read32(eaBase_, eaOffset_, Limit::Operand);
        } else {
            offset = Read16(eaBase_, eaOffset_, Limit::Operand);
        }
        SetReg<W>(RegField(), offset);
        regs_.segment[segment] = Read16(eaBase_, static_cast<uint16_t>(eaOffset_ + sizeof(W)), Limit::Operand);
        return true;
    };

    // The displacement has the operand's width, 16 or 32 bits.
    if (op >= 0x80 && op <= 0x8F) { // Jcc rel16 / rel32
        const W displacement = FetchImmediate<W>(cursor);
        JumpRelative<W>(cursor, displacement, Condition(op));
        return true;
    }
    if (op >= 0x90 && op <= 0x9F) { // SETcc
        DecodeOperand<A32>(cursor);
        WriteRm8(Condition(op) ? 1 : 0);
        return true;
    }
    if (op >= 0xC8 && op <= 0xCF) { // BSWAP: on a 486 a 16-bit operand comes out as zero
        if (!is486) {
            return false;
        }
        const uint32_t value = regs_.Dword(op & 7);
        if constexpr (sizeof(W) == 4) {
            regs_.SetDword(op & 7, __builtin_bswap32(value));
        } else {
            // Only the low word is cleared; the upper half of the 32-bit register keeps its value.
            regs_.word[op & 7] = 0;
        }
        return true;
    }

    switch (op) {
    case 0xA0: PushSized<W>(regs_.segment[FS]); break;
    // A popped value is cut to its low 16 bits for the segment register.
    case 0xA1: regs_.segment[FS] = static_cast<uint16_t>(PopSized<W>()); break;
    case 0xA8: PushSized<W>(regs_.segment[GS]); break;
    case 0xA9: regs_.segment[GS] = static_cast<uint16_t>(PopSized<W>()); break;
    case 0xA2:
        if (!is486) {
            return false;
        }
        Cpuid();
        break;
    case 0xA3:
    case 0xAB:
    case 0xB3:
    case 0xBB: // BT, BTS, BTR, BTC r/m, reg
        DecodeOperand<A32>(cursor);
        // Bits 3 and 4 of the opcode pick the operation: A3h gives 0 (BT), ABh 1 (BTS), B3h 2
        // (BTR) and BBh 3 (BTC).
        BitTest<W>((op >> 3) & 3, GetReg<W>(RegField()), true);
        break;
    case 0xBA: { // BT, BTS, BTR, BTC r/m, imm8
        DecodeOperand<A32>(cursor);
        const uint8_t bit = Fetch8(cursor);
        // The immediate is fetched before the reg field is checked, so an invalid form has still
        // consumed it. Fields 4 to 7 map onto the same four operations.
        if (RegField() < 4) {
            return false;
        }
        BitTest<W>(RegField() & 3, bit, false);
        break;
    }
    case 0xA4:
    case 0xA5:
    case 0xAC:
    case 0xAD: { // SHLD, SHRD by an immediate or CL
        DecodeOperand<A32>(cursor);
        const unsigned count = (op & 1) != 0 ? regs_.Byte(CL) : Fetch8(cursor);
        // Even opcodes take an immediate count and odd ones take CL; A4h and A5h shift left. Only
        // the low five bits of the count are kept.
        DoubleShift<W>(op < 0xA8, count & 0x1F);
        break;
    }
    case 0xAF:
        DecodeOperand<A32>(cursor);
        MultiplyRegister<W>(GetReg<W>(RegField()), ReadRm<W>(), RegField());
        break;
    case 0xB0:
    case 0xB1: // CMPXCHG
        if (!is486) {
            return false;
        }
        DecodeOperand<A32>(cursor);
        if (op == 0xB0) {
            const uint8_t current = ReadRm8();
            Sub<uint8_t>(regs_.Byte(AL), current, 0);
            // If r/m equals the accumulator, r/m takes the register; otherwise the accumulator
            // takes r/m's value.
            ZF() ? WriteRm8(regs_.Byte(RegField())) : regs_.SetByte(AL, current);
        } else {
            const W current = ReadRm<W>();
            Sub<W>(GetReg<W>(AX), current, 0);
            ZF() ? WriteRm<W>(GetReg<W>(RegField())) : SetReg<W>(AX, current);
        }
        break;
    case 0xC0:
    case 0xC1: // XADD
        if (!is486) {
            return false;
        }
        DecodeOperand<A32>(cursor);
        if (op == 0xC0) {
            const uint8_t current = ReadRm8();
            const uint8_t sum = Add<uint8_t>(current, regs_.Byte(RegField()), 0);
            // The register receives the old r/m value and r/m receives the sum, with flags from
            // the addition.
            regs_.SetByte(RegField(), current);
            WriteRm8(sum);
        } else {
            const W current = ReadRm<W>();
            const W sum = Add<W>(current, GetReg<W>(RegField()), 0);
            SetReg<W>(RegField(), current);
            WriteRm<W>(sum);
        }
        break;
    case 0xB2: return loadFarPointer(SS);
    case 0xB4: return loadFarPointer(FS);
    case 0xB5: return loadFarPointer(GS);
    case 0xB6:
    case 0xB7:
    case 0xBE:
    case 0xBF: { // MOVZX, MOVSX
        DecodeOperand<A32>(cursor);
        // Odd opcodes read a 16-bit source and even ones a byte; BEh and BFh extend its sign.
        const bool signExtend = op >= 0xBE;
        W value;
        if ((op & 1) == 0) {
            const uint8_t source = ReadRm8();
            value = signExtend ? static_cast<W>(static_cast<int8_t>(source)) : source;
        } else {
            const uint16_t source = ReadRm16();
            value = signExtend ? static_cast<W>(static_cast<int16_t>(source)) : source;
        }
        SetReg<W>(RegField(), value);
        break;
    }
    case 0xBC:
    case 0xBD:
        DecodeOperand<A32>(cursor);
        BitScan<W>(op == 0xBD);
        break;
    default: return false;
    }
    return true;
}

template <typename W> void Cpu::BitTest(unsigned operation, W bitOffset, bool offsetFromRegister) {
    constexpr unsigned kBits = sizeof(W) * 8;
    if (!OperandIsRegister() && offsetFromRegister) {
        // A register offset reaches beyond the operand: whole operands before
        // or after it, counted as signed.
        const auto whole = static_cast<std::make_signed_t<W>>(bitOffset) >> (kBits == 16 ? 4 : 5);
        eaOffset_ = static_cast<uint16_t>(eaOffset_ + static_cast<int32_t>(whole) * static_cast<int32_t>(sizeof(W)));
    }
    // With a register operand, or an immediate offset, only the low 4 or 5 bits count.
    const W mask = static_cast<W>(W{1} << (bitOffset & (kBits - 1)));
    const W value = ReadRm<W>();
    // CF gets the bit as it was before BTS, BTR or BTC changes it; no other flag is written.
    SetArithmeticFlags(flag::CF, (value & mask) != 0 ? flag::CF : 0);
    switch (operation) {
    case 1: WriteRm<W>(static_cast<W>(value | mask)); break;  // BTS
    case 2: WriteRm<W>(static_cast<W>(value & ~mask)); break; // BTR
    case 3: WriteRm<W>(static_cast<W>(value ^ mask)); break;  // BTC
    default: break;                                           // BT
    }
}

template <typename W> void Cpu::DoubleShift(bool left, unsigned count) {
    constexpr unsigned kBits = sizeof(W) * 8;
    if (count == 0) {
        return;
    }
    const uint64_t destination = ReadRm<W>();
    const uint64_t source = GetReg<W>(RegField());
    // The operand and its filler side by side, shifted as one.
    uint64_t result = 0;
    bool carry = false;
    if (left) {
        // Example: SHLD of a 16-bit 1234h by 4, with ABCDh as filler, joins to 1234ABCDh and gives
        // 234Ah. CF is bit 28 of the joined value, which is 1.
        const uint64_t joined = (destination << kBits) | source;
        const uint64_t shifted = joined << count;
        result = (shifted >> kBits) & ((uint64_t{1} << kBits) - 1);
        carry = ((joined >> (2 * kBits - count)) & 1) != 0;
    } else {
        const uint64_t joined = (source << kBits) | destination;
        result = (joined >> count) & ((uint64_t{1} << kBits) - 1);
        carry = ((joined >> (count - 1)) & 1) != 0;
    }
    const auto value = static_cast<W>(result);
    // OF is set when the top bit differs from the destination's before the shift. AF is left
    // alone.
    const bool signChanged = ((destination ^ result) >> (kBits - 1)) & 1;
    uint16_t flags = SignZeroParity<W>(value) | (carry ? flag::CF : 0) | (signChanged ? flag::OF : 0);
    SetArithmeticFlags(flag::CF | flag::OF | flag::SF | flag::ZF | flag::PF, flags);
    WriteRm<W>(value);
}

template <typename W> void Cpu::BitScan(bool reverse) {
    const W source = ReadRm<W>();
    if (source == 0) {
        SetArithmeticFlags(flag::ZF, flag::ZF); // the destination is left as it was
        return;
    }
    SetArithmeticFlags(flag::ZF, 0);
    const unsigned index =
        reverse ? 31u - static_cast<unsigned>(__builtin_clz(source)) : static_cast<unsigned>(__builtin_ctz(source));
    SetReg<W>(RegField(), static_cast<W>(index));
}

template <typename W> void Cpu::MultiplyRegister(W a, W b, unsigned destination) {
    using Signed = std::make_signed_t<W>;
    const int64_t product = int64_t{static_cast<Signed>(a)} * static_cast<Signed>(b);
    const auto result = static_cast<W>(product);
    // Overflow means the product does not fit the signed type. Example: 16-bit 4000h * 2 is 8000h,
    // which reads back as -32768, so CF and OF are set.
    const bool overflow = product != static_cast<Signed>(result);
    SetReg<W>(destination, result);
    SetArithmeticFlags(flag::kArithmetic, (overflow ? (flag::CF | flag::OF) : 0) | SignZeroParity<W>(result));
}

void Cpu::Cpuid() {
    // The leaf is the whole of EAX. Leaf 0 reports 1 as the highest leaf, and any leaf above 1
    // clears all four registers.
    switch (regs_.Dword(AX)) {
    case 0:
        regs_.SetDword(AX, 1);
        regs_.SetDword(BX, VendorWord(0));
        regs_.SetDword(DX, VendorWord(1));
        regs_.SetDword(CX, VendorWord(2));
        break;
    case 1:
        regs_.SetDword(AX, (uint32_t{kCpuidFamily} << 8) | (uint32_t{kCpuidModel} << 4));
        regs_.SetDword(BX, 0);
        regs_.SetDword(CX, 0);
        regs_.SetDword(DX, kCpuidFpu);
        break;
    default:
        for (unsigned r : {AX, BX, CX, DX}) {
            regs_.SetDword(r, 0);
        }
        break;
    }
}

template bool Cpu::ExecuteTwoByte<uint16_t, false>(Cursor&);
template bool Cpu::ExecuteTwoByte<uint16_t, true>(Cursor&);
template bool Cpu::ExecuteTwoByte<uint32_t, false>(Cursor&);
template bool Cpu::ExecuteTwoByte<uint32_t, true>(Cursor&);
template void Cpu::MultiplyRegister<uint16_t>(uint16_t, uint16_t, unsigned);
template void Cpu::MultiplyRegister<uint32_t>(uint32_t, uint32_t, unsigned);

} // namespace kestrel::dos
