// Condition codes of the comparisons, FTST, FXAM and FPREM, and how programs
// read them (FNSTSW AX).

#include <cctype>

#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

// Checks the condition codes C0, C2 and C3 and the exception flags left by comparisons, FTST, FXAM
// and FPREM. Each CompareCase runs after FNINIT against one shared block of labelled data. Single
// tests then cover the sign in C1, the quotient bits of FPREM, FPREM1 rounding, and reading the
// status word through FNSTSW into AX or memory and through SAHF into the CPU flags. PrintTo and
// the name generator turn each case's name into readable test output.
struct CompareCase {
    const char* name;
    const char* code; // leaves its condition codes to be read
    // Expected value under the C0|C2|C3 mask only; C1 is dropped by the check, so cases need not
    // predict it.
    uint16_t conditions;
    // Compared exactly with Exceptions(), so a stray DE or PE fails the case.
    uint16_t exceptions;
};

// Makes gtest print only the case name when it reports a parameter, instead of the struct's raw
// bytes.
void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

class FpuCompareTest : public FpuTest, public testing::WithParamInterface<CompareCase> {};

// Labels shared by every case. The tiny entry is a ten-byte value with significand 1 and exponent
// word 0, so FXAM sees a denormal. The huge entry has an exponent far enough above 1.0 that one
// FPREM cannot finish the reduction.
constexpr const char* kCompareData = "one: dd 1.0\ntwo: dq 2.0\nqnan: dd 0x7FC00000\nsnan: dd 0x7F800001\n"
                                     "denormal: dd 0x00000001\nninf: dd 0xFF800000\nmzero: dd 0x80000000\n"
                                     "three: dw 3\nhuge: dt 1.0e4000\nten: dt 10.0\ntiny: dq 1\n dw 0";

// FNINIT comes first, so each case starts from an empty stack, cleared flags and every exception
// masked. Run must end in a halt before the flags are read.
TEST_P(FpuCompareTest, SetsTheConditionCodes) {
    ASSERT_EQ(Run(std::string("fninit\n") + GetParam().code, kCompareData), StopReason::Halted);
    EXPECT_EQ(Conditions() & (C0 | C2 | C3), GetParam().conditions);
    EXPECT_EQ(Exceptions(), GetParam().exceptions);
}

// The codes follow the x87 encoding: C0 alone means ST(0) is less, none means greater, C3 means
// equal and all three mean unordered. FPREM 10 by 3 gives quotient 011: Q1 goes to C3, Q0 to C1
// (masked off) and Q2 to C0 (clear), so only C3 is expected. The case that stops part way sets C2.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, FpuCompareTest,
    testing::Values(CompareCase{"less", "fld dword [one]\nfcom qword [two]", C0, 0},
                    CompareCase{"greater", "fld qword [two]\nfcom dword [one]", 0, 0},
                    CompareCase{"equal", "fld1\nfcom dword [one]", C3, 0},
                    CompareCase{"integer", "fild word [three]\nficom word [three]", C3, 0},
                    CompareCase{"registers", "fld1\nfld qword [two]\nfcom st1", 0, 0},
                    CompareCase{"nan is unordered and invalid", "fld1\nfcom dword [qnan]", C3 | C2 | C0, IE},
                    CompareCase{"fucom takes a quiet nan", "fld dword [qnan]\nfld1\nfucom st1", C3 | C2 | C0, 0},
                    CompareCase{"fucom refuses a signalling nan", "fld1\nfld dword [snan]\nfucomp st1", C3 | C2 | C0,
                                IE},
                    CompareCase{"fcompp pops both", "fld1\nfld1\nfcompp", C3, 0},
                    CompareCase{"fucompp", "fld qword [two]\nfld1\nfucompp", C0, 0},
                    CompareCase{"empty", "fcom st1", C3 | C2 | C0, IE | SF},
                    CompareCase{"denormal operand", "fld1\nfcom dword [denormal]", 0, DE},
                    CompareCase{"ftst negative", "fld dword [ninf]\nftst", C0, 0},
                    CompareCase{"ftst zero", "fld dword [mzero]\nftst", C3, 0},
                    CompareCase{"fxam normal", "fld1\nfxam", C2, 0}, CompareCase{"fxam zero", "fldz\nfxam", C3, 0},
                    CompareCase{"fxam infinity", "fld dword [ninf]\nfxam", C2 | C0, 0},
                    CompareCase{"fxam nan", "fld dword [qnan]\nfxam", C0, 0},
                    CompareCase{"fxam denormal", "fld tword [tiny]\nfxam", C3 | C2, 0},
                    CompareCase{"fxam empty", "fxam", C3 | C0, 0},
                    CompareCase{"fprem of 10 by 3: quotient 3", "fild word [three]\nfld tword [ten]\nfprem", C3, 0},
                    CompareCase{"fprem stops part way on huge operands", "fld1\nfld tword [huge]\nfprem", C2, 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore; "fprem of 10 by 3: quotient 3" becomes
        // "fprem_of_10_by_3__quotient_3".
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c) {
            // The cast to unsigned char keeps isalnum defined for bytes above 127.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST_F(FpuTest, FxamGivesTheSignInC1) {
    ASSERT_EQ(Run("fninit\nfld1\nfchs\nfxam"), StopReason::Halted);
    // -1.0 is a normal number (C2) whose sign bit FXAM reports in C1; here the full condition set
    // is compared, not just C0, C2 and C3.
    EXPECT_EQ(Conditions(), C2 | C1);
}

TEST_F(FpuTest, PartialRemainderLeavesTheQuotientsLowBitsInC0C3C1) {
    // 11 = 3 * 3 + 2: quotient 3, 011 in binary.
    ASSERT_EQ(Run("fninit\nfild word [three]\nfild word [eleven]\nfprem", "three: dw 3\neleven: dw 11"),
              StopReason::Halted);
    // The remainder 2 stays in ST(0). Quotient 011 puts Q1 in C3 and Q0 in C1, leaves Q2 in C0
    // clear, and C2 clear shows the reduction finished.
    EXPECT_EQ(fpu_.St(0), kTwo);
    EXPECT_EQ(Conditions(), C3 | C1);
}

TEST_F(FpuTest, IeeeRemainderRoundsTheQuotientToNearest) {
    // 11 / 4 = 2.75: FPREM1 takes quotient 3 and leaves -1.
    ASSERT_EQ(
        Run("fninit\nfild word [four]\nfild word [eleven]\nfprem1\nfistp word [800h]", "four: dw 4\neleven: dw 11"),
        StopReason::Halted);
    // FPREM1 rounds 2.75 to 3 and leaves 11 - 12 = -1, which FISTP stores as the word FFFFh.
    EXPECT_EQ(Word(0x800), 0xFFFF);
}

TEST_F(FpuTest, StatusGoesToAxAndMemoryWithTop) {
    ASSERT_EQ(Run("fninit\nfld1\nfldz\nfcom st1\nfnstsw ax\nfstsw [800h]"), StopReason::Halted);
    // Two loads after FNINIT leave TOP at 6 in bits 11 to 13. Comparing 0 with 1 gives less, so
    // only C0 is set, and the AX and memory copies must agree.
    EXPECT_EQ(cpu_.Regs().word[AX], C0 | (6 << 11));
    EXPECT_EQ(Word(0x800), C0 | (6 << 11));
}

TEST_F(FpuTest, ComparisonDrivesAConditionalJumpThroughSahf) {
    // SAHF copies AH into the flags, so C0 becomes CF and C3 becomes ZF. JA jumps only when both
    // are clear.
    ASSERT_EQ(Run("fninit\nfld1\nfld qword [two]\nfcompp\nfnstsw ax\nsahf\nmov bx, 1\nja above\nmov bx, 2\nabove:",
                  "two: dq 2.0"),
              StopReason::Halted);
    EXPECT_EQ(cpu_.Regs().word[BX], 1); // 2 > 1: C0 and C3 clear, so CF and ZF are too
}

} // namespace
} // namespace kestrel::dos::test
