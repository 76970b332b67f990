// FSTENV, FLDENV, FSAVE and FRSTOR in their 16-bit real-mode layout, with the
// last instruction and operand pointers.

#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

// Tests FNSTENV, FLDENV, FNSAVE and FRSTOR in the 16-bit real-mode layout. The 14-byte environment
// holds the control, status and tag words, the last instruction's offset, its opcode joined with
// the high address bits, and the operand offset and segment. The save image adds the registers in
// stack order from byte 14. Stores are checked word by word at 800h, and restores through TOP,
// tags, flags and pending unmasked exceptions.
TEST_F(FpuTest, EnvironmentHoldsTheWordsAndTheLastInstruction) {
    // The FLD is the first instruction, at 1000:0100 (address 10100h); its
    // operand is at 1000:0900 (10900h).
    ASSERT_EQ(Run("fld dword [900h]\nfldcw [cw]\nfnstenv [800h]", "cw: dw 0x0A7F"), StopReason::Halted);
    EXPECT_EQ(Word(0x800), 0x0A7F);
    // One push leaves TOP at 7 in bits 11 to 13.
    EXPECT_EQ(Word(0x802), (7 << 11));
    EXPECT_EQ(Word(0x804), 0x7FFF); // physical 7 holds zero
    EXPECT_EQ(Word(0x806), 0x0100);
    EXPECT_EQ(Word(0x808), 0x1000 | 0x106); // D9 06: opcode 1, ModR/M 06
    EXPECT_EQ(Word(0x80A), 0x0900);
    EXPECT_EQ(Word(0x80C), 0x1000);
    EXPECT_EQ(fpu_.ControlWord(), 0x0A7F); // FNSTENV masks every exception, already masked here
}

TEST_F(FpuTest, StoringTheEnvironmentMasksEveryException) {
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfnstenv [800h]", "cw: dw 0x0340"), StopReason::Halted);
    EXPECT_EQ(fpu_.ControlWord(), 0x037F);
    EXPECT_EQ(Word(0x800), 0x0340);
}

TEST_F(FpuTest, LoadingTheEnvironmentBringsBackTopTagsAndFlags) {
    ASSERT_EQ(Run("fninit\nfld1\nfldz\nfdiv st0, st0\nfnstenv [800h]\nfninit\nfldenv [800h]"), StopReason::Halted);
    EXPECT_EQ(fpu_.Top(), 6u);
    EXPECT_EQ(Status() & IE, IE);
    EXPECT_FALSE(fpu_.StEmpty(1));
    EXPECT_TRUE(fpu_.StEmpty(2));
}

TEST_F(FpuTest, SaveWritesTheRegistersInStackOrderAndInitializes) {
    ASSERT_EQ(Run("fninit\nfld1\nfldpi\nfnsave [800h]"), StopReason::Halted);
    // Bytes 14 to 23 hold ST(0) (pi) and bytes 24 to 33 hold ST(1) (1.0), each as the significand
    // followed by the exponent word.
    EXPECT_EQ(Bytes(0x800 + 14, 8), 0xC90FDAA22168C235u);
    EXPECT_EQ(Word(0x800 + 22), 0x4000);
    EXPECT_EQ(Bytes(0x800 + 24, 8), 0x8000000000000000u);
    EXPECT_EQ(Word(0x800 + 32), 0x3FFF);
    EXPECT_EQ(fpu_.TagWord(), 0xFFFF);
    EXPECT_EQ(fpu_.ControlWord(), Fpu::kInitialControl);
}

TEST_F(FpuTest, RestoreBringsBackTheWholeState) {
    ASSERT_EQ(Run("fninit\nfld1\nfldpi\nfldcw [cw]\nfnsave [800h]\nfldz\nfrstor [800h]", "cw: dw 0x0F7F"),
              StopReason::Halted);
    EXPECT_EQ(fpu_.St(0), Ext(0x4000, 0xC90FDAA22168C235));
    EXPECT_EQ(fpu_.St(1), kOne);
    EXPECT_EQ(fpu_.Top(), 6u);
    EXPECT_EQ(fpu_.ControlWord(), 0x0F7F);
}

TEST_F(FpuTest, RestoringUnmaskedPendingFlagsStopsTheNextInstruction) {
    // Writing 037Bh unmasks zero divide while ZE is still set in the saved status, so the FLD1
    // after FRSTOR stops the run.
    ASSERT_EQ(Run("fninit\nfld1\nfldz\nfdivp st1, st0\nfnsave [800h]\nmov word [800h], 037Bh\nfrstor [800h]\nfld1"),
              StopReason::CoprocessorError);
}

TEST_F(FpuTest, ControlInstructionsKeepThePointersOfTheLastArithmetic) {
    ASSERT_EQ(Run("fninit\nfld1\nfnstcw [900h]\nfnstenv [800h]"), StopReason::Halted);
    // FNSTCW leaves the pointers at the FLD1, which sits at 102h after the two-byte FNINIT; D9 E8
    // gives 1E8h.
    EXPECT_EQ(Word(0x806), 0x0102);
    EXPECT_EQ(Word(0x808), 0x1000 | 0x1E8);
}

} // namespace
} // namespace kestrel::dos::test
