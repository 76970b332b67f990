// The real kestrel-dos running a program that computes with the coprocessor,
// and one that an unmasked exception ends, with its output redirected.

#include <gtest/gtest.h>

#include <string>

#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/redirected_process.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;

// Prints the square root of 2 to nine places as an integer: FBSTP of
// sqrt(2) * 10^9, digits from the top, leading zeros dropped.
constexpr std::string_view kSquareRoot = R"(
    org 100h
    finit
    fld1
    fadd st0, st0
    fsqrt
    fimul dword [billion]
    fbstp [bcd]
    fwait
    mov si, 8
    xor bx, bx
next:
    mov al, [bcd+si]
    mov cl, 4
    shr al, cl
    call digit
    mov al, [bcd+si]
    and al, 0Fh
    call digit
    dec si
    jns next
    mov ax, 4C00h
    int 21h
digit:
    or bl, al
    jz .skip
    mov dl, al
    add dl, '0'
    mov ah, 02h
    int 21h
.skip:
    ret
billion: dd 1000000000
bcd: times 10 db 0
)";

constexpr std::string_view kInvalid = R"(
    org 100h
    fninit
    fldcw [control]
    fld1
    fchs
    fsqrt
    fstp dword [result]
    mov ax, 4C00h
    int 21h
control: dw 037Eh
result: dd 0
)";

class KestrelDosFpuTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto reason = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *reason;
        }
    }
    TempDirectory drive_;
};

TEST_F(KestrelDosFpuTest, PrintsWhatTheCoprocessorComputed) {
    std::string error;
    ASSERT_TRUE(WriteProgram(drive_.Path(), "ROOT.COM", kSquareRoot, error)) << error;
    RedirectedProcess process({KestrelDosBinary().string(), "ROOT.COM"}, drive_.Path(), "/dev/null");
    EXPECT_EQ(process.WaitForExit(10s), 0);
    EXPECT_EQ(process.Output(), "1414213562");
}

TEST_F(KestrelDosFpuTest, AnUnmaskedExceptionEndsWithAMessage) {
    std::string error;
    ASSERT_TRUE(WriteProgram(drive_.Path(), "BAD.COM", kInvalid, error)) << error;
    RedirectedProcess process({KestrelDosBinary().string(), "BAD.COM"}, drive_.Path(), "/dev/null");
    EXPECT_EQ(process.WaitForExit(10s), 255);
    EXPECT_NE(process.Error().find("unmasked coprocessor exception (invalid operation) at "), std::string::npos)
        << process.Error();
}

} // namespace
} // namespace kestrel::dos::test
