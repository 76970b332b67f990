// Group 3 (TEST, NOT, NEG, MUL, IMUL, DIV, IDIV) and AAM/AAD, which divide
// and multiply too.

#include <limits>
#include <type_traits>

#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

template <typename T> using Signed = std::make_signed_t<T>;
// The register pair that holds a double-width operand: AX for bytes, DX:AX for words.
template <typename T> using Wide = std::conditional_t<sizeof(T) == 1, uint16_t, uint32_t>;

} // namespace

template <typename T> void Cpu::Group3(uint16_t instructionStart) {
    switch (RegField()) {
    case 0:
    case 1: { // TEST r/m, imm
        const T operand = ReadRm<T>();
        T immediate;
        if constexpr (sizeof(T) == 1) {
            immediate = Fetch8();
        } else {
            immediate = Fetch16();
        }
        Logic<T>(static_cast<T>(operand & immediate));
        break;
    }
    case 2: WriteRm<T>(static_cast<T>(~ReadRm<T>())); break;
    case 3: WriteRm<T>(Sub<T>(0, ReadRm<T>(), 0)); break;
    case 4: Multiply<T>(false, ReadRm<T>()); break;
    case 5: Multiply<T>(true, ReadRm<T>()); break;
    case 6: Divide<T>(false, ReadRm<T>(), instructionStart); break;
    default: Divide<T>(true, ReadRm<T>(), instructionStart); break;
    }
}

template <typename T> void Cpu::Multiply(bool isSigned, T operand) {
    constexpr unsigned kBits = sizeof(T) * 8;
    uint32_t product = 0;
    bool upperHalfSignificant = false;
    if (isSigned) {
        const int32_t wide = int32_t{static_cast<Signed<T>>(GetReg<T>(AL))} * static_cast<Signed<T>>(operand);
        product = static_cast<uint32_t>(wide);
        upperHalfSignificant = wide != static_cast<Signed<T>>(static_cast<T>(wide));
    } else {
        product = uint32_t{GetReg<T>(AL)} * operand;
        upperHalfSignificant = (product >> kBits) != 0;
    }
    if constexpr (sizeof(T) == 1) {
        regs_.word[AX] = static_cast<uint16_t>(product);
    } else {
        regs_.word[AX] = static_cast<uint16_t>(product);
        regs_.word[DX] = static_cast<uint16_t>(product >> 16);
    }
    const uint16_t carry = upperHalfSignificant ? (flag::CF | flag::OF) : 0;
    SetArithmeticFlags(flag::kArithmetic, carry | SignZeroParity<T>(static_cast<T>(product >> kBits)));
}

template <typename T> bool Cpu::Divide(bool isSigned, T divisor, uint16_t instructionStart) {
    constexpr unsigned kBits = sizeof(T) * 8;
    Wide<T> dividend;
    if constexpr (sizeof(T) == 1) {
        dividend = regs_.word[AX];
    } else {
        dividend = (uint32_t{regs_.word[DX]} << 16) | regs_.word[AX];
    }
    if (divisor == 0) {
        DivideError(instructionStart);
        return false;
    }
    T quotient;
    T remainder;
    if (isSigned) {
        const int64_t n = static_cast<std::make_signed_t<Wide<T>>>(dividend);
        const int64_t d = static_cast<Signed<T>>(divisor);
        int64_t q = n / d;
        const int64_t r = n % d;
        // The 8086's microcode rejects the most negative quotient as well.
        constexpr int64_t kLimit = std::numeric_limits<Signed<T>>::max();
        if (q > kLimit || q < -kLimit) {
            DivideError(instructionStart);
            return false;
        }
        // A REP prefix makes the 8086 negate the quotient of IDIV.
        if (repeat_ != Repeat::None) {
            q = -q;
        }
        quotient = static_cast<T>(q);
        remainder = static_cast<T>(r);
    } else {
        const Wide<T> q = dividend / divisor;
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
        regs_.word[AX] = quotient;
        regs_.word[DX] = remainder;
    }
    return true;
}

void Cpu::DivideError(uint16_t instructionStart) {
    divideErrorCs_ = regs_.segment[CS];
    divideErrorIp_ = instructionStart;
    EnterFault(kDivideErrorVector); // the 8086 returns after the instruction
}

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

void Cpu::AsciiAdjustDivide(uint8_t base) {
    const uint8_t product = static_cast<uint8_t>(regs_.Byte(AH) * base);
    regs_.SetByte(AL, Add<uint8_t>(regs_.Byte(AL), product, 0));
    regs_.SetByte(AH, 0);
}

template void Cpu::Group3<uint8_t>(uint16_t);
template void Cpu::Group3<uint16_t>(uint16_t);

} // namespace kestrel::dos
