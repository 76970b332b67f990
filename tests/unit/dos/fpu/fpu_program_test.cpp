// Real programs that use the coprocessor, assembled with nasm and run by the
// whole machine: square roots, sines and tangents printed in decimal
// through FBSTP, integer and BCD conversions, the equipment word, and an
// unmasked exception that ends the program.

#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

// print_fixed prints ST(0) with six decimals and pops it: the value times a
// million, rounded to an integer and stored as 18 BCD digits, printed
// without leading zeros and with the point before the last six.
constexpr std::string_view kPrintFixed = R"(
section .data
million: dd 1000000
bcd: times 10 db 0
section .text
print_fixed:
    fimul dword [million]
    fbstp [bcd]
    fwait
    test byte [bcd+9], 80h
    jz .positive
    mov dl, '-'
    mov ah, 02h
    int 21h
.positive:
    mov si, 8
    xor bx, bx
    mov cx, 18
.next_byte:
    mov al, [bcd+si]
    push ax
    shr al, 4
    call .digit
    pop ax
    and al, 0Fh
    call .digit
    dec si
    jns .next_byte
    ret
.digit:
    cmp cx, 6
    jne .not_point
    push ax
    test bx, bx
    jnz .point
    mov dl, '0'
    mov ah, 02h
    int 21h
.point:
    mov dl, '.'
    mov ah, 02h
    int 21h
    pop ax
    mov bx, 1
.not_point:
    test al, al
    jnz .print
    test bx, bx
    jz .skip
.print:
    mov dl, al
    add dl, '0'
    mov ah, 02h
    int 21h
    mov bx, 1
.skip:
    dec cx
    ret
)";

class FpuProgramTest : public DosProgramTest {
protected:
    ProgramExit RunWithPrinter(std::string_view body) {
        return RunBody("    cpu 386\n    jmp start\n" + std::string(kPrintFixed) + "start:\n" + std::string(body));
    }
};

TEST_F(FpuProgramTest, PrintsSquareRoots) {
    RunWithPrinter(R"(
    finit
    fld1
    fadd st0, st0
    fsqrt
    call print_fixed
    call newline
    fild word [n]
    fsqrt
    call print_fixed
section .data
n: dw 1000
section .text
)");
    EXPECT_EQ(console_.standardOutput, "1.414214\r\n31.622777");
}

TEST_F(FpuProgramTest, PrintsSinesCosinesAndTangents) {
    RunWithPrinter(R"(
    finit
    fldpi
    fidiv word [six]
    fsin
    call print_fixed
    call newline
    fldpi
    fidiv word [three]
    fcos
    call print_fixed
    call newline
    fldpi
    fidiv word [four]
    fptan
    fstp st0
    call print_fixed
    call newline
    fldpi
    fidiv word [four]
    fsincos
    fdivp st1, st0
    call print_fixed
section .data
three: dw 3
four: dw 4
six: dw 6
section .text
)");
    EXPECT_EQ(console_.standardOutput, "0.500000\r\n0.500000\r\n1.000000\r\n1.000000");
}

TEST_F(FpuProgramTest, ConvertsIntegersAndBcd) {
    RunWithPrinter(R"(
    finit
    fild dword [big]
    fidiv word [eight]
    call print_fixed
    call newline
    fbld [packed]
    fiadd word [eight]
    fistp dword [result]
    mov ax, [result+2]
    call print_hex
    mov ax, [result]
    call print_hex
    call newline
    fld qword [negative]
    fistp word [result]
    mov ax, [result]
    call print_hex
section .data
big: dd -1234567
eight: dw 8
packed: db 0x21, 0x43, 0x65, 0x87, 0x09, 0, 0, 0, 0, 0
negative: dq -2.5
result: dd 0
section .text
)");
    // 987654321 + 8 = 3ADE68B9h; -2.5 rounds to the even -2.
    EXPECT_EQ(console_.standardOutput, "-154320.875000\r\n3ADE68B9\r\nFFFE");
}

// 32-bit addresses (67h) and a prefixed WAIT reach the coprocessor as the
// plain forms do, and an unmasked exception still stops at the waiting one.
TEST_F(FpuProgramTest, PrefixedInstructionsReachTheCoprocessor) {
    const ProgramExit exit = RunWithPrinter(R"(
    finit
    mov ebx, values
    fld dword [ebx]
    fadd dword [ebx+4]
    fistp word [ebx+8]
    mov ax, [ebx+8]
    call print_hex
    fldcw [ebx+10]
    fld1
    fldz
    fdivp st1, st0
    db 66h
    fwait
    mov dx, survived
    call print_str
section .data
values: dd 1.5, 2.25
        dw 0
        dw 037Bh
survived: db "still running$"
section .text
)");
    EXPECT_EQ(HostExitStatus(exit), 255);
    EXPECT_NE(exit.message.find("unmasked coprocessor exception (division by zero)"), std::string::npos)
        << exit.message;
    EXPECT_EQ(console_.standardOutput, "0004");
}

TEST_F(FpuProgramTest, TheBiosReportsTheCoprocessor) {
    RunBody(R"(
    int 11h
    and ax, 2
    call print_hex
)");
    EXPECT_EQ(console_.standardOutput, "0002");
}

TEST_F(FpuProgramTest, AnUnmaskedExceptionEndsTheProgram) {
    const ProgramExit exit = RunBody(R"(
    finit
    fldcw [control]
    fld1
    fldz
    fdivp st1, st0
    fwait
    mov dx, survived
    call print_str
section .data
control: dw 037Bh
survived: db "still running$"
section .text
)");
    EXPECT_EQ(exit.kind, ExitKind::Fault);
    EXPECT_EQ(HostExitStatus(exit), 255);
    EXPECT_NE(exit.message.find("unmasked coprocessor exception (division by zero)"), std::string::npos)
        << exit.message;
    EXPECT_EQ(console_.standardOutput, "");
}

} // namespace
} // namespace kestrel::dos::test
