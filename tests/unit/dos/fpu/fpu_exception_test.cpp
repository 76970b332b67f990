// Unmasked exceptions: what the instruction leaves, the error summary, and
// how the next waiting instruction stops the processor while the no-wait
// forms still run.

#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

// Zero divide unmasked (the other exceptions stay masked).
constexpr const char* kZeroDivideUnmasked = "cw: dw 0x037B";

// Checks what unmasked exceptions do. The faulting instruction sets its flag, the ES summary and B
// without popping or storing, and the next waiting instruction, FWAIT or an escape, stops Run with
// a coprocessor error at its own address. FNSTSW and FNCLEX still run and can clear the pending
// state. Control words come from a cw label loaded after FNINIT.
TEST_F(FpuTest, UnmaskedZeroDivideLeavesTheStackAndSetsTheSummary) {
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfld1\nfldz\nfdivp st1, st0", kZeroDivideUnmasked), StopReason::Halted);
    EXPECT_EQ(Status() & (ZE | fpu_status::ES | B), ZE | fpu_status::ES | B);
    EXPECT_EQ(fpu_.Top(), 6u); // not popped
    EXPECT_EQ(fpu_.St(1), kOne);
}

TEST_F(FpuTest, TheNextWaitingInstructionStopsAtItsOwnAddress) {
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfld1\nfldz\nfdivp st1, st0\nnop\nfwait\nmov ax, 1", kZeroDivideUnmasked),
              StopReason::CoprocessorError);
    EXPECT_EQ(cpu_.Regs().ip, 0x10D); // the FWAIT, not executed
    // The message names the FDIVP at 1000:010A, after FNINIT, the four-byte FLDCW, FLD1 and FLDZ,
    // not the FWAIT that stopped.
    EXPECT_EQ(fpu_.PendingExceptionText(), "unmasked coprocessor exception (division by zero) at 1000:010A");
}

TEST_F(FpuTest, EscapeInstructionsWaitToo) {
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfld1\nfldz\nfdiv st1, st0\nfld1", kZeroDivideUnmasked),
              StopReason::CoprocessorError);
    EXPECT_EQ(fpu_.Top(), 6u);
}

TEST_F(FpuTest, NoWaitFormsRunWithAnExceptionPending) {
    ASSERT_EQ(
        Run("fninit\nfldcw [cw]\nfld1\nfldz\nfdivp st1, st0\nfnstsw ax\nfnclex\nfwait\nfld1", kZeroDivideUnmasked),
        StopReason::Halted);
    EXPECT_EQ(cpu_.Regs().word[AX] & (ZE | fpu_status::ES | B), ZE | fpu_status::ES | B);
    // FNCLEX cleared every flag and the summary, so the FWAIT and FLD1 after it run and the
    // program halts.
    EXPECT_EQ(Status() & (kExceptions | fpu_status::ES), 0);
}

TEST_F(FpuTest, UnmaskingAPendingFlagRaisesTheSummary) {
    // The FDIVP runs while zero divide is masked and only sets ZE; once FLDCW unmasks it, the
    // pending flag makes the FSTP stop the run.
    ASSERT_EQ(Run("fninit\nfld1\nfldz\nfdivp st1, st0\nfldcw [cw]\nfstp st0", kZeroDivideUnmasked),
              StopReason::CoprocessorError);
}

TEST_F(FpuTest, UnmaskedStackFaultIsNamedInTheMessage) {
    // 037Eh unmasks invalid operation only; FADD of two empty registers is a stack underflow, so
    // no register is written.
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfadd st0, st1\nfwait", "cw: dw 0x037E"), StopReason::CoprocessorError);
    EXPECT_EQ(fpu_.TagWord(), 0xFFFF); // nothing written
    EXPECT_NE(fpu_.PendingExceptionText().find("stack underflow"), std::string::npos);
}

TEST_F(FpuTest, UnmaskedPrecisionStillDeliversTheResult) {
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfld1\nfidiv word [three]\nfnop", "cw: dw 0x035F\nthree: dw 3"),
              StopReason::CoprocessorError);
    // Precision is unmasked, yet ST(0) still receives the rounded 1/3, and the stop comes at the
    // FNOP.
    EXPECT_EQ(fpu_.St(0), Ext(0x3FFD, 0xAAAAAAAAAAAAAAAB));
}

TEST_F(FpuTest, UnmaskedOverflowHoldsBackAStoreToMemory) {
    ASSERT_EQ(Run("fninit\nfldcw [cw]\nfld tword [huge]\nfst dword [800h]", "cw: dw 0x0377\nhuge: dt 1.0e40"),
              StopReason::Halted);
    // 1.0e40 overflows a single with overflow unmasked, so nothing is written and OE stays set
    // with ES. No later instruction waits, so the run halts.
    EXPECT_EQ(Bytes(0x800, 4), 0u);
    EXPECT_EQ(Status() & (OE | fpu_status::ES), OE | fpu_status::ES);
}

TEST_F(FpuTest, WithoutACoprocessorEscapesDoNothing) {
    // With no coprocessor attached, the escapes and FWAIT do nothing: memory stays untouched and
    // the MOV still runs.
    cpu_.AttachCoprocessor(nullptr);
    ASSERT_EQ(Run("fninit\nfld1\nfstp qword [800h]\nfwait\nmov ax, 1"), StopReason::Halted);
    EXPECT_EQ(Bytes(0x800, 8), 0u);
    EXPECT_EQ(cpu_.Regs().word[AX], 1);
}

} // namespace
} // namespace kestrel::dos::test
