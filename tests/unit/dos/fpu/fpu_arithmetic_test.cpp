// Arithmetic against reference results worked out by hand: rounding and
// precision control, the masked responses (infinity, the indefinite,
// denormals), the constants and the transcendental instructions.

#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

// A program fragment, its expected ST(0) bit pattern and the status exception bits it must leave.
struct ResultCase {
    const char* name;
    const char* code; // leaves its result in ST(0)
    ExtendedReal expected;
    uint16_t exceptions;
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

class FpuResultTest : public FpuTest, public testing::WithParamInterface<ResultCase> {};

// The control words mask all exceptions and differ only in precision control (00 single, 10
// double, 11 extended) and rounding (nearest, down, up, chop). minnormal is the smallest normal
// extended value, sdenormal the smallest single denormal, and big is 2^63.
constexpr const char* kData =
    "three: dw 3\neight: dw 8\nten: dw 10\ncw_near: dw 0x037F\ncw_single: dw 0x007F\ncw_double: dw 0x027F\n"
    "cw_down: dw 0x077F\ncw_up: dw 0x0B7F\ncw_chop: dw 0x0F7F\nhuge: dt 1.0e4000\n"
    "small: dt 1.0e-4000\nminnormal: dq 0x8000000000000000\n dw 0x0001\n"
    "sdenormal: dd 0x00000001\nbig: dq 0x8000000000000000\n dw 0x403E\n";

// FNINIT first restores the default control word, so each case changes precision or rounding only
// through its own FLDCW.
TEST_P(FpuResultTest, MatchesTheReference) {
    ASSERT_EQ(Run(std::string("fninit\n") + GetParam().code, kData), StopReason::Halted);
    EXPECT_EQ(fpu_.St(0), GetParam().expected);
    EXPECT_EQ(Exceptions(), GetParam().exceptions);
}

const ExtendedReal kIndefinite = kRealIndefinite;

// 1/3 rounds up to ...AAB at extended precision, to AAAAAB at 24 bits and to ...A800 at 53 bits,
// and is truncated by chop and round-down. Round-down of -1/3 moves away from zero. FDIVR ST1, ST0
// leaves 10/3, and FSUBP gives 10-3 = 7 (4001 E000...). Halving minnormal is an exact denormal, so
// no underflow is flagged. The single denormal 2^-149 loads as exponent 3FFFh-149 = 3F6Ah. FYL2X
// gives 3*log2(8) = 9, and FCHS on an empty stack is a stack fault.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, FpuResultTest,
    testing::Values(
        ResultCase{"SquareRootOfTwo", "fld1\nfld1\nfaddp st1, st0\nfsqrt", Ext(0x3FFF, 0xB504F333F9DE6484), PE},
        ResultCase{"ThirdAtExtendedPrecision", "fld1\nfidiv word [three]", Ext(0x3FFD, 0xAAAAAAAAAAAAAAAB), PE},
        ResultCase{"ThirdAtSinglePrecision", "fldcw [cw_single]\nfld1\nfidiv word [three]",
                   Ext(0x3FFD, 0xAAAAAB0000000000), PE},
        ResultCase{"ThirdAtDoublePrecision", "fldcw [cw_double]\nfld1\nfidiv word [three]",
                   Ext(0x3FFD, 0xAAAAAAAAAAAAA800), PE},
        ResultCase{"ThirdChopped", "fldcw [cw_chop]\nfld1\nfidiv word [three]", Ext(0x3FFD, 0xAAAAAAAAAAAAAAAA), PE},
        ResultCase{"ThirdRoundedDown", "fldcw [cw_down]\nfld1\nfidiv word [three]", Ext(0x3FFD, 0xAAAAAAAAAAAAAAAA),
                   PE},
        ResultCase{"MinusThirdRoundedDown", "fldcw [cw_down]\nfld1\nfchs\nfidiv word [three]",
                   Ext(0xBFFD, 0xAAAAAAAAAAAAAAAB), PE},
        ResultCase{"ReversedSubtract", "fild word [three]\nfisubr word [ten]", Ext(0x4001, 0xE000000000000000), 0},
        ResultCase{"ReversedDivideIntoRegister", "fild word [three]\nfild word [ten]\nfdivr st1, st0\nfstp st0",
                   Ext(0x4000, 0xD555555555555555), PE},
        ResultCase{"SubtractPopped", "fild word [ten]\nfild word [three]\nfsubp st1, st0",
                   Ext(0x4001, 0xE000000000000000), 0},
        ResultCase{"DivideByZeroGivesInfinity", "fld1\nfldz\nfdivp st1, st0", kPlusInfinity, ZE},
        ResultCase{"ZeroByZeroIsInvalid", "fldz\nfldz\nfdivp st1, st0", kIndefinite, IE},
        ResultCase{"InfinityMinusInfinityIsInvalid", "fld1\nfldz\nfdivp st1, st0\nfld st0\nfsubp st1, st0", kIndefinite,
                   IE | ZE},
        ResultCase{"SquareRootOfMinusOne", "fld1\nfchs\nfsqrt", kIndefinite, IE},
        ResultCase{"OverflowGivesInfinity", "fld tword [huge]\nfmul st0, st0", kPlusInfinity, OE | PE},
        ResultCase{"OverflowChoppedGivesTheLargest", "fldcw [cw_chop]\nfld tword [huge]\nfmul st0, st0",
                   Ext(0x7FFE, 0xFFFFFFFFFFFFFFFF), OE | PE},
        ResultCase{"UnderflowGivesZero", "fld tword [small]\nfmul st0, st0", kPlusZero, UE | PE},
        ResultCase{"ExactDenormalIsNoUnderflow", "fld tword [minnormal]\nfld1\nfadd st0, st0\nfdivp st1, st0",
                   Ext(0x0000, 0x4000000000000000), 0},
        ResultCase{"DenormalOperandIsReported", "fld dword [sdenormal]", Ext(0x3F6A, 0x8000000000000000), DE},
        ResultCase{"ScaleByThree", "fild word [three]\nfld1\nfscale", Ext(0x4002, 0x8000000000000000), 0},
        ResultCase{"ExtractSignificand", "fild word [ten]\nfxtract", Ext(0x3FFF, 0xA000000000000000), 0},
        ResultCase{"RoundToIntegerUp", "fldcw [cw_up]\nfld1\nfidiv word [three]\nfrndint", kOne, PE},
        ResultCase{"RoundToIntegerNearest", "fld1\nfidiv word [three]\nfrndint", kPlusZero, PE},
        ResultCase{"YTimesLog2OfX", "fild word [three]\nfild word [eight]\nfyl2x", Ext(0x4002, 0x9000000000000000),
                   PE}, // the x87 calls its logarithms inexact even when they are not
        ResultCase{"ChangeSignOfAnEmpty", "fchs", kIndefinite, IE | SF},
        ResultCase{"AbsoluteValue", "fld1\nfchs\nfabs", kOne, 0}, ResultCase{"SineOfZero", "fldz\nfsin", kPlusZero, 0},
        ResultCase{"CosineOfZero", "fldz\nfcos", kOne, 0}, ResultCase{"TangentPushesOne", "fldz\nfptan", kOne, 0},
        ResultCase{"SineCosinePushesTheCosine", "fldz\nfsincos", kOne, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A constant-loading instruction, the control word to load first, and the expected rounded result.
struct ConstantCase {
    const char* instruction;
    const char* control;
    ExtendedReal expected;
};

void PrintTo(const ConstantCase& c, std::ostream* out) { *out << c.instruction << " " << c.control; }

class FpuConstantTest : public FpuTest, public testing::WithParamInterface<ConstantCase> {};

// Only the last bit of a constant depends on rounding: pi ends in 235 to nearest and 234 rounded
// down. A constant exactly representable, like 1 under chop, is unchanged.
TEST_P(FpuConstantTest, IsRoundedByTheRoundingControl) {
    ASSERT_EQ(
        Run(std::string("fninit\nfldcw [cw]\n") + GetParam().instruction, std::string("cw: dw ") + GetParam().control),
        StopReason::Halted);
    EXPECT_EQ(fpu_.St(0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Constants, FpuConstantTest,
                         testing::Values(ConstantCase{"fldpi", "0x037F", Ext(0x4000, 0xC90FDAA22168C235)},
                                         ConstantCase{"fldpi", "0x077F", Ext(0x4000, 0xC90FDAA22168C234)},
                                         ConstantCase{"fldl2e", "0x037F", Ext(0x3FFF, 0xB8AA3B295C17F0BC)},
                                         ConstantCase{"fldln2", "0x037F", Ext(0x3FFE, 0xB17217F7D1CF79AC)},
                                         ConstantCase{"fldlg2", "0x037F", Ext(0x3FFD, 0x9A209A84FBCFF799)},
                                         ConstantCase{"fldl2t", "0x037F", Ext(0x4000, 0xD49A784BCD1B8AFE)},
                                         ConstantCase{"fld1", "0x0F7F", kOne},
                                         ConstantCase{"fldz", "0x037F", kPlusZero}));

// 2^63 is outside FPTAN's range, so C2 is set, nothing is pushed, and the one loaded value stays
// alone at TOP 7.
TEST_F(FpuTest, TangentOutOfRangeSetsC2AndLeavesTheStack) {
    ASSERT_EQ(Run("fninit\nfld tword [big]\nfptan", "big: dq 0x8000000000000000\n dw 0x403E"), StopReason::Halted);
    EXPECT_EQ(Status() & C2, C2);
    EXPECT_EQ(fpu_.Top(), 7u);
    EXPECT_EQ(fpu_.St(0), Ext(0x403E, 0x8000000000000000));
}

// FLDPI divided by 2 gives pi/2. FSINCOS leaves the cosine in ST(0), below 2^-63 in magnitude, and
// the sine, exactly 1, in ST(1).
TEST_F(FpuTest, SineCosineLeavesTheSineBelowTheCosine) {
    ASSERT_EQ(Run("fninit\nfldpi\nfld1\nfadd st0, st0\nfdivp st1, st0\nfsincos"), StopReason::Halted);
    EXPECT_LT(fpu_.St(0).Exponent(), 0x3FC0); // cos(pi/2) is no more than the error in pi
    EXPECT_EQ(fpu_.St(1), kOne);
}

// 10 is 1.25 times 2^3: FXTRACT pushes the significand over the exponent 3, leaving two values and
// TOP at 6.
TEST_F(FpuTest, ExtractLeavesTheExponentBelow) {
    ASSERT_EQ(Run("fninit\nfild word [ten]\nfxtract", "ten: dw 10"), StopReason::Halted);
    EXPECT_EQ(fpu_.St(1), Ext(0x4000, 0xC000000000000000)); // 3
    EXPECT_EQ(fpu_.Top(), 6u);
}

} // namespace
} // namespace kestrel::dos::test
