// The register stack: TOP, the tag word, exchanges and frees, and the stack
// faults with their masked responses.

#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

TEST_F(FpuTest, PushesMoveTopDownAndTagWhatTheyHold) {
    ASSERT_EQ(Run("fninit\nfld1\nfldz\nfld tword [inf]", "inf: dq 0x8000000000000000\n dw 0x7FFF"), StopReason::Halted);
    EXPECT_EQ(fpu_.Top(), 5u);
    // Physical 7 valid, 6 zero, 5 special, the rest empty.
    EXPECT_EQ(fpu_.TagWord(), 0x0BFF | 0x1000);
    EXPECT_EQ(fpu_.St(0), kPlusInfinity);
    EXPECT_EQ(fpu_.St(1), kPlusZero);
    EXPECT_EQ(fpu_.St(2), kOne);
    EXPECT_EQ(Exceptions(), 0);
}

// Trace: after fld1 and fldz, TOP is 6 with ST(0)=0 and ST(1)=1. fxch swaps them. fld st1 pushes a
// copy of the zero, so TOP is 5 with ST(1)=1 and ST(2)=0. ffree st2 tags that register empty
// without moving TOP. fincstp and fdecstp then cancel out, changing neither tags nor contents.
TEST_F(FpuTest, ExchangeFreeAndStackPointerMoves) {
    ASSERT_EQ(Run("fninit\nfld1\nfldz\nfxch st1\nfld st1\nffree st2\nfincstp\nfdecstp"), StopReason::Halted);
    EXPECT_EQ(fpu_.St(0), kPlusZero); // the copy of ST(1)
    EXPECT_EQ(fpu_.St(1), kOne);
    EXPECT_TRUE(fpu_.StEmpty(2));
    EXPECT_EQ(fpu_.Top(), 5u);
}

// faddp pops once and fstp st0 pops the sum, undoing both pushes. TOP wraps back to 0 and every
// tag becomes 11b (empty), giving FFFFh.
TEST_F(FpuTest, PopsEmptyTheRegisterTheyLeave) {
    ASSERT_EQ(Run("fninit\nfld1\nfld1\nfaddp st1, st0\nfstp st0"), StopReason::Halted);
    EXPECT_EQ(fpu_.TagWord(), 0xFFFF);
    EXPECT_EQ(fpu_.Top(), 0u);
}

// Eight fld1 fill all registers, so the ninth push meets an occupied register. The masked response
// sets IE with SF and sets C1 to mark overflow. It still pushes the indefinite, leaving the
// earlier one in ST(1).
TEST_F(FpuTest, OverflowSetsStackFaultWithC1AndPushesTheIndefinite) {
    ASSERT_EQ(Run("fninit\n%rep 9\nfld1\n%endrep"), StopReason::Halted);
    EXPECT_EQ(Exceptions(), IE | SF);
    EXPECT_EQ(Status() & C1, C1);
    EXPECT_EQ(fpu_.St(0), kRealIndefinite);
    EXPECT_EQ(fpu_.St(1), kOne);
}

// Only ST(0) holds a value, so reading ST3 is an underflow. C1 stays clear, which tells it apart
// from overflow, and the indefinite replaces ST(0).
TEST_F(FpuTest, UnderflowSetsStackFaultWithoutC1AndGivesTheIndefinite) {
    ASSERT_EQ(Run("fninit\nfld1\nfadd st0, st3"), StopReason::Halted);
    EXPECT_EQ(Exceptions(), IE | SF);
    EXPECT_EQ(Status() & C1, 0);
    EXPECT_EQ(fpu_.St(0), kRealIndefinite);
}

// No value is pushed after fninit, so every store reads an empty ST(0). Bytes assembles memory
// little-endian, so each expectation reads as the stored value written as a number. FBSTP writes
// ten bytes: eight at 820h and the top word at 828h.
TEST_F(FpuTest, StoringAnEmptyRegisterWritesTheIndefiniteOfEachFormat) {
    ASSERT_EQ(Run("fninit\nfst dword [800h]\nfst qword [808h]\nfist word [810h]\nfist dword [812h]\n"
                  "fbstp [820h]"),
              StopReason::Halted);
    EXPECT_EQ(Bytes(0x800, 4), 0xFFC00000u);
    EXPECT_EQ(Bytes(0x808, 8), 0xFFF8000000000000u);
    EXPECT_EQ(Word(0x810), 0x8000);
    EXPECT_EQ(Bytes(0x812, 4), 0x80000000u);
    EXPECT_EQ(Bytes(0x820, 8), 0xC000000000000000u);
    EXPECT_EQ(Word(0x828), 0xFFFF);
    EXPECT_EQ(Exceptions(), IE | SF);
}

// Each case runs its bytes after fld1, fldz and fldpi. At that point TOP is 5, ST(0) holds what
// fldpi loaded, ST(1) is zero and ST(2) is one. The case then checks TOP and ST(0) afterwards.
struct AliasCase {
    const char* name;
    const char* bytes; // the undocumented encoding, after fld1, fldz, fldpi
    unsigned top;
    ExtendedReal st0;
};

// Lets gtest name a failing case by its name instead of dumping the struct.
void PrintTo(const AliasCase& c, std::ostream* out) { *out << c.name; }

class FpuAliasTest : public FpuTest, public testing::WithParamInterface<AliasCase> {};

// Encodings the manuals leave out but that programs and assemblers have used:
// they act as the documented instruction named.
TEST_P(FpuAliasTest, ActsAsTheDocumentedInstruction) {
    // The bytes go out through nasm's db, so the encoding reaches the coprocessor exactly as
    // written.
    ASSERT_EQ(Run(std::string("fninit\nfld1\nfldz\nfldpi\ndb ") + GetParam().bytes), StopReason::Halted);
    EXPECT_EQ(fpu_.Top(), GetParam().top);
    EXPECT_EQ(fpu_.St(0), GetParam().st0);
}

INSTANTIATE_TEST_SUITE_P(Aliases, FpuAliasTest,
                         testing::Values(AliasCase{"FxchAtDD", "0xDD, 0xC9", 5, kPlusZero},
                                         AliasCase{"FxchAtDF", "0xDF, 0xCA", 5, kOne},
                                         AliasCase{"FstpAtD9", "0xD9, 0xD9", 6, Ext(0x4000, 0xC90FDAA22168C235)},
                                         AliasCase{"FstpAtDF", "0xDF, 0xD1", 6, Ext(0x4000, 0xC90FDAA22168C235)},
                                         AliasCase{"FfreepFreesAndPops", "0xDF, 0xC1", 6, kPlusZero},
                                         AliasCase{"FcomAtDC", "0xDC, 0xD1", 5, Ext(0x4000, 0xC90FDAA22168C235)},
                                         AliasCase{"FcompAtDE", "0xDE, 0xD1", 6, kPlusZero},
                                         AliasCase{"Fnop", "0xD9, 0xD0", 5, Ext(0x4000, 0xC90FDAA22168C235)}),
                         [](const auto& info) { return std::string(info.param.name); });

// fninit must reset the control word to 037Fh, tag every register empty and clear the whole status
// word, including TOP, whatever state came before.
TEST_F(FpuTest, InitializeEmptiesTheStackAndMasksEverything) {
    ASSERT_EQ(Run("fld1\nfldcw [cw]\nfninit", "cw: dw 0x0C40"), StopReason::Halted);
    EXPECT_EQ(fpu_.ControlWord(), 0x037F);
    EXPECT_EQ(fpu_.TagWord(), 0xFFFF);
    EXPECT_EQ(Status(), 0);
}

} // namespace
} // namespace kestrel::dos::test
