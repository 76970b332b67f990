#pragma once
// The host processor's own x87, which does the coprocessor's arithmetic. Each
// call loads the emulated control word with every exception masked (so the
// host never traps), runs one real x87 instruction on operands in the 80-bit
// format, and hands back the result with the status word the instruction
// left: its exception flags and condition codes are the hardware's own. The
// caller decides what an unmasked exception means for the program.

#include <array>
#include <cstdint>

#include "dos/fpu/extended_real.hpp"

namespace kestrel::dos::host_x87 {

// Status word bits the host reports.
inline constexpr uint16_t kExceptionFlags = 0x003F;
inline constexpr uint16_t kConditionCodes = 0x4700;
inline constexpr uint16_t kC1 = 0x0200;
inline constexpr uint16_t kC2 = 0x0400;

struct Outcome {
    ExtendedReal value;
    // The second result of FPTAN, FSINCOS and FXTRACT: the one they push.
    ExtendedReal pushed;
    bool hasPushed = false;
    uint16_t status = 0;
};

// value = dest op other, as D8 /r computes ST(0) = ST(0) op ST(i).
enum class ArithmeticOp : uint8_t { Add, Multiply, Subtract, SubtractReversed, Divide, DivideReversed };
Outcome Arithmetic(ArithmeticOp operation, uint16_t control, const ExtendedReal& dest, const ExtendedReal& other);

// Condition codes of ST(0) against another value (FCOM or FUCOM), or of ST(0)
// alone (FTST, FXAM).
Outcome Compare(bool unordered, uint16_t control, const ExtendedReal& st0, const ExtendedReal& other);
Outcome Test(uint16_t control, const ExtendedReal& st0);
Outcome Examine(uint16_t control, const ExtendedReal& st0);

// Instructions on ST(0) alone; FPTAN and FSINCOS may also push.
enum class UnaryOp : uint8_t { SquareRoot, RoundToInteger, TwoToXMinusOne, Sine, Cosine, Tangent, SineCosine, Extract };
Outcome OnTop(UnaryOp operation, uint16_t control, const ExtendedReal& st0);

// Instructions on ST(0) and ST(1). FPREM, FPREM1 and FSCALE replace ST(0);
// FPATAN, FYL2X and FYL2XP1 replace ST(1) and pop.
enum class BinaryOp : uint8_t { PartialRemainder, PartialRemainderIeee, Scale, ArcTangent, YLog2X, YLog2XPlusOne };
Outcome OnTopTwo(BinaryOp operation, uint16_t control, const ExtendedReal& st0, const ExtendedReal& st1);

// FLD1, FLDL2T, FLDL2E, FLDPI, FLDLG2, FLDLN2, FLDZ, in the order of their
// encodings D9 E8..EE; the rounding control rounds them.
Outcome Constant(unsigned index, uint16_t control);

// The memory formats, as FLD, FILD and FBLD read them and FST, FIST and FBSTP
// write them.
enum class Format : uint8_t { Real32, Real64, Int16, Int32, Int64, PackedBcd };
inline constexpr unsigned FormatSize(Format format) {
    constexpr std::array<unsigned, 6> kSizes = {4, 8, 2, 4, 8, 10};
    return kSizes[static_cast<unsigned>(format)];
}
using MemoryBytes = std::array<uint8_t, 10>;
Outcome Load(Format format, uint16_t control, const MemoryBytes& bytes);
struct Stored {
    MemoryBytes bytes{};
    uint16_t status = 0;
};
Stored Store(Format format, uint16_t control, const ExtendedReal& value);

} // namespace kestrel::dos::host_x87
