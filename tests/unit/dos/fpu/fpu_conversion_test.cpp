// Loads and stores in every memory format: integers with their rounding and
// the integer indefinite, packed BCD, and short and long reals.

#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

// Checks stores and loads in each memory format. Every case runs an FNINIT-prefixed snippet that
// writes at 800h, then compares `size` bytes there, read little-endian, and the exact exception
// flags against its StoreCase. The cases cover integer rounding under each control word from the
// cw_ labels, out-of-range and NaN stores that give the integer indefinite, packed BCD, and
// rounding and overflow of short and long reals. Single tests cover exact 64-bit loads and
// operands that reach the end of a segment.
struct StoreCase {
    const char* name;
    const char* code; // stores at 800h
    // At most 8 bytes fit `expected`, so a ten-byte result is checked in its low eight bytes, or
    // by first moving its top word down to 800h.
    unsigned size;
    uint64_t expected;
    uint16_t exceptions;
};

void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

class FpuStoreTest : public FpuTest, public testing::WithParamInterface<StoreCase> {};

// The digits entry holds packed BCD pairs low byte first with a zero sign byte, giving
// 123456789012345678; negative has sign byte 80h and digits 12345. The snan entry is ten bytes:
// its dq is the significand and the dw after it is the exponent word.
constexpr const char* kData = "twohalf: dt 2.5\nthreehalf: dt 3.5\nbig16: dt 32768.0\nedge16: dt 32767.5\n"
                              "big32: dt 3.0e9\nbig64: dt 1.0e19\ntenth: dt 0.1\nthird: dt 0.333333333333333333333\n"
                              "huge: dt 1.0e40\ntiny: dt 1.0e-40\nmin16: dw -32768\nbcd: dt 1.0e18\n"
                              "cw_near: dw 0x037F\ncw_down: dw 0x077F\ncw_up: dw 0x0B7F\ncw_chop: dw 0x0F7F\n"
                              "digits: db 0x78, 0x56, 0x34, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0x00\n"
                              "negative: db 0x45, 0x23, 0x01, 0, 0, 0, 0, 0, 0, 0x80\n"
                              "snan: dq 0x8000000000000001\n dw 0x7FFF\nminusone: dw -1\n"
                              "maxint: dq 0x7FFFFFFFFFFFFFFF\nhalfbcd: dt -1234.5\none: dd 1.0";

// Rounding is to nearest after FNINIT unless the snippet loads another control word with FLDCW.
TEST_P(FpuStoreTest, WritesTheExpectedBytes) {
    ASSERT_EQ(Run(std::string("fninit\n") + GetParam().code, kData), StopReason::Halted);
    EXPECT_EQ(Bytes(0x800, GetParam().size), GetParam().expected);
    EXPECT_EQ(Exceptions(), GetParam().exceptions);
}

// Under the default control 2.5 and 3.5 round to the even neighbours 2 and 4. With the cw_ words,
// -2.5 rounds down to -3 (FFFDh), 2.5 rounds up to 3 and -2.5 chops to -2 (FFFEh). 32767.5 rounds
// to 32768, which no word can hold, so it gives the indefinite with IE, while -32768 itself fits.
// -1234.5 rounds to 1234 in BCD with its sign in bit 15 of the tenth byte. 1.0e18 needs nineteen
// digits, too many for BCD.
INSTANTIATE_TEST_SUITE_P(
    Stores, FpuStoreTest,
    testing::Values(
        StoreCase{"HalfToEven", "fld tword [twohalf]\nfistp word [800h]", 2, 2, PE},
        StoreCase{"HalfToEvenUp", "fld tword [threehalf]\nfistp word [800h]", 2, 4, PE},
        StoreCase{"HalfDown", "fldcw [cw_down]\nfld tword [twohalf]\nfchs\nfistp word [800h]", 2, 0xFFFD, PE},
        StoreCase{"HalfUp", "fldcw [cw_up]\nfld tword [twohalf]\nfistp word [800h]", 2, 3, PE},
        StoreCase{"HalfChopped", "fldcw [cw_chop]\nfld tword [twohalf]\nfchs\nfistp word [800h]", 2, 0xFFFE, PE},
        StoreCase{"WordOutOfRange", "fld tword [big16]\nfistp word [800h]", 2, 0x8000, IE},
        StoreCase{"WordRoundedOutOfRange", "fld tword [edge16]\nfist word [800h]", 2, 0x8000, IE},
        StoreCase{"SmallestWordFits", "fild word [min16]\nfistp word [800h]", 2, 0x8000, 0},
        StoreCase{"DwordOutOfRange", "fld tword [big32]\nfistp dword [800h]", 4, 0x80000000, IE},
        StoreCase{"QwordOutOfRange", "fld tword [big64]\nfistp qword [800h]", 8, 0x8000000000000000, IE},
        StoreCase{"NanToIntegerIsInvalid", "fld tword [snan]\nfistp dword [800h]", 4, 0x80000000, IE},
        StoreCase{"LargestQwordRoundTrips", "fild qword [maxint]\nfistp qword [800h]", 8, 0x7FFFFFFFFFFFFFFF, 0},
        StoreCase{"MinusOne", "fild word [minusone]\nfistp dword [800h]", 4, 0xFFFFFFFF, 0},
        StoreCase{"BcdLoadsEighteenDigits", "fbld [digits]\nfistp qword [800h]", 8, 123456789012345678, 0},
        StoreCase{"NegativeBcd", "fbld [negative]\nfistp word [800h]", 2, static_cast<uint16_t>(-12345), 0},
        StoreCase{"BcdStoreRoundsToEven", "fld tword [halfbcd]\nfbstp [800h]", 8, 0x1234, PE},
        StoreCase{"BcdStoreSign", "fld tword [halfbcd]\nfbstp [800h]\nmov ax, [808h]\nmov [800h], ax", 2, 0x8000, PE},
        StoreCase{"BcdOutOfRangeIsTheIndefinite", "fld tword [bcd]\nfbstp [800h]", 8, 0xC000000000000000, IE},
        StoreCase{"TenthAsSingle", "fld tword [tenth]\nfstp dword [800h]", 4, 0x3DCCCCCD, PE},
        StoreCase{"ThirdAsDouble", "fld tword [third]\nfstp qword [800h]", 8, 0x3FD5555555555555, PE},
        StoreCase{"SingleOverflowIsInfinity", "fld tword [huge]\nfstp dword [800h]", 4, 0x7F800000, OE | PE},
        StoreCase{"SingleUnderflowIsDenormal", "fld tword [tiny]\nfstp dword [800h]", 4, 0x000116C2, UE | PE},
        StoreCase{"SignallingNanIsQuietened", "fld tword [snan]\nfstp dword [800h]", 4, 0x7FC00000, IE},
        StoreCase{"ExtendedIsCopied", "fld tword [snan]\nfstp tword [800h]", 8, 0x8000000000000001, 0},
        StoreCase{"LoadAndStoreSingle", "fld dword [one]\nfst dword [800h]", 4, 0x3F800000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// 2^63-1 has 63 significant bits, so it is exact: the exponent is 3FFFh+62 = 403Dh, and the
// significand is the value shifted left once, ending in 0, with no PE.
TEST_F(FpuTest, IntegerLoadsAreExact) {
    ASSERT_EQ(Run("fninit\nfild qword [maxint]", "maxint: dq 0x7FFFFFFFFFFFFFFF"), StopReason::Halted);
    EXPECT_EQ(fpu_.St(0), Ext(0x403D, 0xFFFFFFFFFFFFFFFE));
    EXPECT_EQ(Exceptions(), 0);
}

TEST_F(FpuTest, MemoryOperandsWrapInsideTheSegment) {
    // Straight to the coprocessor: the processor of a 386 or 486 would
    // fault on the operand first.
    EscapeInstruction load;
    load.opcode = 0xD9;
    load.modrm = 0xE8; // FLD1
    EscapeInstruction store;
    store.opcode = 0xDD;
    store.modrm = 0x1E; // FSTP QWORD [disp16]
    // Offset FFFCh leaves four bytes before the segment end, so the eight-byte store must wrap its
    // last four bytes to offset 0 of the same segment.
    store.operand = {uint32_t{kTestSegment} << 4, 0xFFFC};
    uint16_t ax = 0;
    ASSERT_EQ(fpu_.Execute(load, ax), EscapeResult::Done);
    ASSERT_EQ(fpu_.Execute(store, ax), EscapeResult::Done);
    // The low half of 1.0 as a double is zero.
    EXPECT_EQ(Bytes(0xFFFC, 4), 0u);
    // The high half of 1.0 (3FF0000000000000) wrapped round to offset 0.
    EXPECT_EQ(Word(0x0000), 0);
    EXPECT_EQ(Word(0x0002), 0x3FF0);
}

TEST_F(FpuTest, AnOperandPastTheSegmentEndIsAGeneralProtectionFaultOnA486) {
    // Interrupt 13 enters a HLT of its own; the store must not land.
    constexpr uint16_t kHandler = 0x3000;
    // Points vector 13 at kHandler:0000, where a lone HLT (F4h) ends the run, so halting in that
    // segment shows the fault was taken.
    memory_.Write16(0, 13 * 4, 0);
    memory_.Write16(0, 13 * 4 + 2, kHandler);
    memory_.Write8(kHandler, 0, 0xF4);
    // The eight-byte store at FFFCh runs past FFFFh, so Run must end in the handler rather than
    // wrap as in the test above.
    ASSERT_EQ(Run("fninit\nfld1\nfstp qword [0FFFCh]"), StopReason::Halted);
    EXPECT_EQ(cpu_.Regs().segment[CS], kHandler);
    EXPECT_EQ(Word(cpu_.Regs().word[SP]), 0x104); // the FSTP itself
    // Nothing reached offset 0 and ST(0) still holds 1.0, so the faulting FSTP neither stored nor
    // popped.
    EXPECT_EQ(Word(0x0000), 0);
    EXPECT_EQ(Word(0x0002), 0);
    EXPECT_FALSE(fpu_.StEmpty(0));
}

} // namespace
} // namespace kestrel::dos::test
