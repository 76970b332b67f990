// Group 3 (TEST, NOT, NEG, MUL, IMUL, DIV, IDIV) and AAM/AAD, which divide
// and multiply too.

#include <limits>
#include <type_traits>

#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

template <typename T> using Signed = std::make_signed_t<T>;
// The register pair that holds a double-width operand: AX for bytes, DX:AX
// for words, EDX:EAX for doublewords.
template <typename T>
using DoubleWidth =
    std::conditional_t<sizeof(T) == 1, uint16_t, std::conditional_t<sizeof(T) == 2, uint32_t, uint64_t>>;

} // namespace

// Picks the operation from the ModRM reg field, so reg values 0 and 1 both do TEST and 7 does
// IDIV; DIV and IDIV get the instruction's start address in case they fault.
template <typename T> void Cpu::Group3(uint16_t instructionStart) {
    switch (RegField()) {
    case 0:
    case 1: { // TEST r/m, imm
        const T operand = ReadRm<T>();
        // TEST's immediate comes after the ModRM bytes, so it is fetched only after ReadRm and IP
        // is then moved past it.
        Cursor cursor = LoadCursor();
        const T immediate = FetchImmediate<T>(cursor);
        regs_.ip = cursor.ip;
        Logic<T>(static_cast<T>(operand & immediate));
        break;
    }
    case 2: WriteRm<T>(static_cast<T>(~ReadRm<T>())); break;
    // NEG is done as 0 minus the operand, so Sub sets the flags, with CF set for any nonzero
    // operand.
    case 3: WriteRm<T>(Sub<T>(0, ReadRm<T>(), 0)); break;
    case 4: Multiply<T>(false, ReadRm<T>()); break;
    case 5: Multiply<T>(true, ReadRm<T>()); break;
    case 6: Divide<T>(false, ReadRm<T>(), instructionStart); break;
    default: Divide<T>(true, ReadRm<T>(), instructionStart); break;
    }
}

// Multiplies the accumulator of width T by the operand. A byte product fills all of AX; wider
// products are split across DX and AX. For example, unsigned 0x10 * 0x10 = 0x100 leaves a nonzero
// upper byte, which sets CF and OF.
template <typename T> void Cpu::Multiply(bool isSigned, T operand) {
    constexpr unsigned kBits = sizeof(T) * 8;
    uint64_t product = 0;
    bool upperHalfSignificant = false;
    if (isSigned) {
        const int64_t wide = int64_t{static_cast<Signed<T>>(GetReg<T>(AL))} * static_cast<Signed<T>>(operand);
        product = static_cast<uint64_t>(wide);
        // For signed operands the upper half counts only if the product differs from its low half
        // sign-extended: -1 * -128 = 128 does not fit in int8, so CF and OF are set.
        upperHalfSignificant = wide != static_cast<Signed<T>>(static_cast<T>(wide));
    } else {
        product = uint64_t{GetReg<T>(AL)} * operand;
        upperHalfSignificant = (product >> kBits) != 0;
    }
    if constexpr (sizeof(T) == 1) {
        regs_.word[AX] = static_cast<uint16_t>(product);
    } else {
        SetReg<T>(AX, static_cast<T>(product));
        SetReg<T>(DX, static_cast<T>(product >> kBits));
    }
    const uint16_t carry = upperHalfSignificant ? (flag::CF | flag::OF) : 0;
    // SF, ZF and PF are taken from the upper half of the product.
    SetArithmeticFlags(flag::kArithmetic, carry | SignZeroParity<T>(static_cast<T>(product >> kBits)));
}

// Returns false after raising the divide error and leaves AX and DX unchanged; the dividend is AX
// for bytes, otherwise DX:AX.
template <typename T> bool Cpu::Divide(bool isSigned, T divisor, uint16_t instructionStart) {
    constexpr unsigned kBits = sizeof(T) * 8;
    DoubleWidth<T> dividend;
    if constexpr (sizeof(T) == 1) {
        dividend = regs_.word[AX];
    } else {
        dividend = (DoubleWidth<T>{GetReg<T>(DX)} << kBits) | GetReg<T>(AX);
    }
    if (divisor == 0) {
        DivideError(instructionStart);
        return false;
    }
    T quotient;
    T remainder;
    if (isSigned) {
        // 128 bits, so that the most negative dividend over -1 cannot overflow here.
        const __int128 n = static_cast<std::make_signed_t<DoubleWidth<T>>>(dividend);
        const __int128 d = static_cast<Signed<T>>(divisor);
        __int128 q = n / d;
        const __int128 r = n % d;
        // The 8086's microcode rejects the most negative quotient as well.
        constexpr __int128 kLimit = std::numeric_limits<Signed<T>>::max();
        // Before the 386 the lowest accepted quotient is -max, so a byte IDIV giving -128 faults;
        // the 386 and later accept it.
        const __int128 lowest = model_ >= CpuModel::I80386 ? -kLimit - 1 : -kLimit;
        if (q > kLimit || q < lowest) {
            DivideError(instructionStart);
            return false;
        }
        // A REP prefix makes the 8086 negate the quotient of IDIV.
        if (repeat_ != Repeat::None && model_ == CpuModel::I8086) {
            q = -q;
        }
        quotient = static_cast<T>(q);
        // C++ division truncates, so the remainder takes the dividend's sign: -7 / 2 gives -3 with
        // remainder -1.
        remainder = static_cast<T>(r);
    } else {
        const DoubleWidth<T> q = dividend / divisor;
        // A quotient too wide for T faults: AX = 0x1000 divided by the byte 0x10 gives 0x100.
        if ((q >> kBits) != 0) {
            DivideError(instructionStart);
            return false;
        }
        quotient = static_cast<T>(q);
        remainder = static_cast<T>(dividend % divisor);
    }
    if constexpr (sizeof(T) == 1) {
        regs_.SetByte(AL, quotient);
        regs_.SetByte(AH, remainder);
    } else {
        SetReg<T>(AX, quotient);
        SetReg<T>(DX, remainder);
    }
    return true;
}

// Records CS and the faulting instruction's start. The 8086 enters the handler directly, while
// later models raise a fault at instructionStart.
void Cpu::DivideError(uint16_t instructionStart) {
    divideErrorCs_ = regs_.segment[CS];
    divideErrorIp_ = instructionStart;
    if (model_ == CpuModel::I8086) {
        EnterFault(kDivideErrorVector); // the 8086 returns after the instruction
    } else {
        RaiseFault(kDivideErrorVector, instructionStart);
    }
}

// AAM splits AL by the base: AL = 57 with base 10 gives AH = 5 and AL = 7, and SF, ZF and PF then
// follow AL.
void Cpu::AsciiAdjustMultiply(uint8_t base, uint16_t instructionStart) {
    if (base == 0) {
        // The 8086 has already set the flags as for a zero result.
        SetArithmeticFlags(flag::SF | flag::ZF | flag::PF, flag::ZF | flag::PF);
        DivideError(instructionStart);
        return;
    }
    const uint8_t al = regs_.Byte(AL);
    regs_.SetByte(AH, static_cast<uint8_t>(al / base));
    regs_.SetByte(AL, static_cast<uint8_t>(al % base));
    SetArithmeticFlags(flag::kArithmetic, SignZeroParity<uint8_t>(regs_.Byte(AL)));
}

// AAD folds AH back into AL, truncated to 8 bits: AH = 5, AL = 7 with base 10 gives AL = 57. The
// flags come from the Add, and AH is then cleared.
void Cpu::AsciiAdjustDivide(uint8_t base) {
    const uint8_t product = static_cast<uint8_t>(regs_.Byte(AH) * base);
    regs_.SetByte(AL, Add<uint8_t>(regs_.Byte(AL), product, 0));
    regs_.SetByte(AH, 0);
}

// Group3 is defined in this file, so its three operand widths are instantiated here for callers
// elsewhere.
template void Cpu::Group3<uint8_t>(uint16_t);
template void Cpu::Group3<uint16_t>(uint16_t);
template void Cpu::Group3<uint32_t>(uint16_t);

} // namespace kestrel::dos
