// 386 and 486 code in real programs, assembled with nasm: 32-bit arithmetic,
// addressing with SIB, bit operations, SETcc, doubleword strings and loops
// on ECX, each printing its results; the processor-detection idioms on
// every model; and the fault a 32-bit offset beyond FFFFh raises.

#include <gtest/gtest.h>

#include <string>

#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

// `show` prints EAX as eight hex digits and a blank, keeping every register.
constexpr std::string_view kPrelude = R"(
cpu 486
    jmp start
show:
    push eax
    shr eax, 16
    call print_hex
    pop eax
    call print_hex
    push ax
    push dx
    mov ah, 02h
    mov dl, ' '
    int 21h
    pop dx
    pop ax
    ret
start:
)";

// Each case pairs a trace name with an assembly body that follows kPrelude and with the exact text
// it prints. Each `show` adds eight hex digits and a blank, so the expected text carries one
// trailing blank per call.
struct ProgramCase {
    const char* name;
    const char* body;
    const char* output;
};

// The fixture adds only a helper over DosProgramTest; console_, RunBody and runner_ come from that
// base.
class Dos386ProgramTest : public DosProgramTest {
protected:
    // Runs one body after kPrelude and returns only what that body printed. Several bodies run in
    // one test through the same fixture.
    std::string Run386(std::string_view body) {
        // Without this clear, each case's output would follow the previous case's output and every
        // comparison after the first would fail.
        console_.standardOutput.clear();
        // The prelude opens with `jmp start`, so the body runs straight after `show`. A body may
        // still switch to `section .data` or raise the `cpu` level for its own instructions.
        const ProgramExit exit = RunBody(std::string(kPrelude) + std::string(body));
        // EXPECT rather than ASSERT: a program that ends abnormally still returns its output, so
        // the caller's comparison also shows how far it got.
        EXPECT_EQ(exit.kind, ExitKind::Normal) << exit.message;
        return console_.standardOutput;
    }
};

// Expected values follow from 32-bit arithmetic. In "multiply and divide", EDX:EAX = 1_00000000h
// divided by 10 gives 19999999h with remainder 6. Later, -100 sign-extended by CDQ and divided by
// 7 gives quotient -14 (FFFFFFF2h) and remainder -2 (FFFFFFFEh).
TEST_F(Dos386ProgramTest, ThirtyTwoBitInstructionsPrintTheirResults) {
    const ProgramCase cases[] = {
        {"add and carry", R"(
    mov eax, 12345678h
    add eax, 9ABCDEF0h
    call show
    mov ebx, 0FFFFFFFFh
    add ebx, 1
    setc al
    movzx eax, al
    call show
    mov eax, ebx
    call show
)",
         "ACF13568 00000001 00000000 "},
        {"sub, sbb, neg, adc across 64 bits", R"(
    mov eax, 0             ; EDX:EAX = 1_00000000h - 1
    mov edx, 1
    sub eax, 1
    sbb edx, 0
    call show
    mov eax, edx
    call show
    mov eax, 5
    neg eax
    call show
    stc
    mov eax, 7FFFFFFFh
    adc eax, 0
    seto al
    movzx eax, al
    call show
)",
         "FFFFFFFF 00000000 FFFFFFFB 00000001 "},
        {"multiply and divide with EDX:EAX", R"(
    mov eax, -7
    mov ecx, 100000
    imul ecx
    call show
    mov eax, edx
    call show
    mov edx, 1
    xor eax, eax
    mov ecx, 10
    div ecx
    call show
    mov eax, edx
    call show
    mov eax, 0FFFFFFFFh
    mov ecx, 0FFFFFFFFh
    mul ecx
    call show
    mov eax, edx
    call show
    mov eax, -100
    cdq
    mov ecx, 7
    idiv ecx
    call show
    mov eax, edx
    call show
)",
         "FFF551A0 FFFFFFFF 19999999 00000006 00000001 FFFFFFFE FFFFFFF2 FFFFFFFE "},
        {"IMUL forms, CWDE, CDQ, MOVSX, MOVZX", R"(
    mov ebx, 123456h
    imul eax, ebx, 100h
    call show
    mov ecx, -3
    imul ecx, ebx
    mov eax, ecx
    call show
    mov ax, 8001h
    cwde
    call show
    cdq
    mov eax, edx
    call show
    mov bl, 80h
    movsx eax, bl
    call show
    movzx eax, bl
    call show
    mov bx, 0F00Fh
    movsx eax, bx
    call show
)",
         "12345600 FFC962FE FFFF8001 FFFFFFFF FFFFFF80 00000080 FFFFF00F "},
        {"shifts, rotates and double shifts", R"(
    mov eax, 80000001h
    shl eax, 1
    setc bl
    call show
    mov eax, 80000000h
    sar eax, 31
    call show
    mov eax, 12345678h
    rol eax, 8
    call show
    mov cl, 4
    mov eax, 12345678h
    ror eax, cl
    call show
    mov eax, 11111111h
    mov edx, 0ABCDEF01h
    shld eax, edx, 8
    call show
    mov eax, 11111111h
    shrd eax, edx, 12
    call show
    movzx eax, bl
    call show
)",
         "00000002 FFFFFFFF 34567812 81234567 111111AB F0111111 00000001 "},
        {"bit tests and scans", R"(
    mov eax, 10h
    bt eax, 4
    setc bl
    bts eax, 31
    call show
    btr eax, 4
    call show
    btc eax, 0
    call show
    mov ecx, 100h
    bsf eax, ecx
    call show
    bsr eax, ecx
    call show
    mov ecx, 0F0000000h
    bsr eax, ecx
    call show
    xor ecx, ecx
    mov eax, 1234h
    bsf eax, ecx
    setz bh
    call show
    movzx eax, bx
    call show
)",
         "80000010 80000000 80000001 00000008 00000008 0000001F 00001234 00000101 "},
        {"bit tests reach beyond a memory operand", R"(
section .data
bits_: dd 0, 0, 0
section .text
    mov eax, 40            ; bit 8 of the second doubleword
    bts [bits_], eax
    mov eax, [bits_+4]
    call show
    mov eax, -1            ; bit 31 of the doubleword before the third
    bts dword [bits_+8], eax
    mov eax, [bits_+4]
    call show
)",
         "00000100 80000100 "},
        {"SETcc after a compare", R"(
    mov eax, -1
    cmp eax, 1
    setl al
    setb ah
    setg bl
    seta bh
    movzx eax, ax
    call show
    movzx eax, bx
    call show
)",
         "00000001 00000100 "},
        {"486: BSWAP, XADD, CMPXCHG", R"(
cpu 586                    ; nasm files CMPXCHG under the Pentium
    mov eax, 12345678h
    bswap eax
    call show
    mov eax, 10
    mov ebx, 5
    xadd eax, ebx
    call show
    mov eax, ebx
    call show
    mov eax, 15
    mov ecx, 99
    mov edx, 15
    cmpxchg edx, ecx
    mov eax, edx
    call show
    mov eax, 1
    cmpxchg edx, ecx
    call show
)",
         "78563412 0000000F 0000000A 00000063 00000063 "},
        {"SIB addressing and LEA", R"(
section .data
table: dd 11h, 22h, 33h, 44h
section .text
    mov ebx, table
    mov esi, 2
    mov eax, [ebx+esi*4]
    call show
    mov eax, [ebx+esi*4+4]
    call show
    mov ecx, 3
    lea eax, [ecx+ecx*4+1000h]
    call show
    lea eax, [0FFFFFFF0h+ecx*8] ; LEA does not touch memory, so no fault
    call show
)",
         "00000033 00000044 0000100F 00000008 "},
        {"doubleword strings, 32-bit loops and JECXZ", R"(
section .data
src: dd 1, 2, 3, 4
dst: times 4 dd 0
section .text
    cld
    mov esi, src
    mov edi, dst
    mov ecx, 4
    a32 rep movsd
    mov eax, [dst+12]
    call show
    mov eax, ecx
    call show
    mov edi, dst
    mov eax, 0AAAAAAAAh
    mov cx, 2
    rep stosd
    mov eax, [dst+4]
    call show
    mov esi, src
    xor ebx, ebx
    mov ecx, 4
.sum:
    a32 lodsd
    add ebx, eax
    a32 loop .sum
    mov eax, ebx
    call show
    mov ecx, 10000h        ; CX is zero, ECX is not
    xor eax, eax
    jecxz .skip
    mov eax, 1
.skip:
    call show
)",
         "00000004 00000000 AAAAAAAA 0000000A 00000001 "},
        {"PUSHAD, POPAD, PUSHFD, far returns with 66h", R"(
    mov eax, 11111111h
    mov ebp, 55555555h
    pushad
    xor eax, eax
    xor ebp, ebp
    popad
    call show
    mov eax, ebp
    call show
    mov eax, esp
    and eax, 0FFFFh
    call show
    push dword 0
    popfd
    pushfd
    pop eax
    call show
    o32 push cs
    push dword .back
    o32 retf               ; pops a doubleword offset and a doubleword CS
.back:
    jmp .next
.next:
    mov eax, 1
    call show
    call dword .near       ; pushes a doubleword return address
    call show
    pushfd
    o32 push cs
    push dword .resumed
    iretd                  ; pops EIP, CS and EFLAGS as doublewords
.resumed:
    mov eax, esp
    and eax, 0FFFFh
    call show
    jmp .end
.near:
    mov eax, [esp]
    and eax, 0FFFF0000h    ; the upper word of the pushed offset is zero
    add eax, 2
    o32 ret
.end:
)",
         "11111111 55555555 0000FFFE 00000002 00000001 00000002 0000FFFE "},
        {"FS and GS", R"(
section .data
value: dw 1234h
section .text
    mov ax, ds
    mov fs, ax
    push ds
    pop gs
    mov ax, [fs:value]
    movzx eax, ax
    call show
    mov bx, gs
    mov ax, [gs:value]
    movzx eax, ax
    call show
)",
         "00001234 00001234 "},
    };
    // Every case runs even after a mismatch; the trace names the program whose output differed.
    for (const ProgramCase& program : cases) {
        SCOPED_TRACE(program.name);
        EXPECT_EQ(Run386(program.body), program.output);
    }
}

// EBX = 10000h makes a 32-bit offset one past the FFFFh limit. The address goes through DS, so the
// program must end with a general protection fault, named in the message.
TEST_F(Dos386ProgramTest, AnOffsetBeyondTheSegmentEndsTheProgramWithAFault) {
    const ProgramExit exit = RunBody(std::string(kPrelude) + R"(
    mov ebx, 10000h
    mov eax, [ebx]
)");
    EXPECT_EQ(exit.kind, ExitKind::Fault);
    EXPECT_NE(exit.message.find("general protection fault"), std::string::npos) << exit.message;
    // The same offset through EBP defaults to SS, so the message must name a stack fault instead.
    // Only the message is checked for this run.
    const ProgramExit stack = RunBody(std::string(kPrelude) + R"(
    mov ebp, 12345h
    mov eax, [ebp]
)");
    EXPECT_NE(stack.message.find("stack fault"), std::string::npos) << stack.message;
}

// The first two stores place B8h 34h at FFFEh–FFFFh and 12h at offset 0, so `mov ax, 1234h`
// starting at FFFEh has its last byte past the limit. Nothing else is at offset 0 for the jump to
// reach.
TEST_F(Dos386ProgramTest, AnInstructionRunningPastTheCodeSegmentEndsTheProgramWithAFault) {
    const ProgramExit exit = RunBody(std::string(kPrelude) + R"(
    mov word [0FFFEh], 34B8h    ; mov ax, 1234h from FFFEh, its last byte at offset 0
    mov byte [0], 12h
    jmp 0FFFEh
)");
    EXPECT_EQ(exit.kind, ExitKind::Fault);
    EXPECT_NE(exit.message.find("general protection fault"), std::string::npos) << exit.message;
    // The ":FFFE" check ties the reported location to the start of the instruction that ran past
    // the segment, not to the `jmp` that reached it.
    EXPECT_NE(exit.message.find(":FFFE"), std::string::npos) << exit.message;
}

// INT 21h function 25h installs `handler` on vector 0Dh. `a32 lodsb` with ESI = 20000h then
// faults. The handler reads the pushed return IP at [bp+2]; the return must equal `faulting`
// before it rewrites that IP to `after` and prints 'G'.
TEST_F(Dos386ProgramTest, AProgramMayHandleTheFaultAndFindsItsInstruction) {
    RunBody(std::string(kPrelude) + R"(
    mov ax, 250Dh
    mov dx, handler
    int 21h
    mov esi, 20000h
    cld
faulting:
    a32 lodsb
after:
    mov dl, '!'
    mov ah, 02h
    int 21h
    jmp exit
handler:                   ; the fault returns to the instruction itself
    push bp
    mov bp, sp
    cmp word [bp+2], faulting
    jne .done
    mov word [bp+2], after
    mov dl, 'G'
    mov ah, 02h
    int 21h
.done:
    pop bp
    iret
)");
    // "G!" shows that the fault frame held the faulting instruction's own address and that the
    // handler ran once. A frame already pointing at `after` would print only "!". An unchanged
    // frame would retry the same fault.
    EXPECT_EQ(console_.standardOutput, "G!");
}

// The classic probe: FLAGS bits 12-15 tell the 8086 and 186 from later
// processors, IOPL tells a 286 from a 386, the AC bit a 386 from a 486, and
// CPUID gives the family. The 8086 and 186 differ in masking shift counts.
constexpr std::string_view kDetect = R"(
cpu 486
    pushf
    pop ax
    and ax, 0FFFh
    push ax
    popf
    pushf
    pop ax
    and ax, 0F000h
    cmp ax, 0F000h
    je .early
    mov ax, 7000h
    push ax
    popf
    pushf
    pop ax
    test ax, 7000h
    jz .is286
    pushfd
    pop eax
    mov ecx, eax
    xor eax, 40000h
    push eax
    popfd
    pushfd
    pop eax
    xor eax, ecx
    push ecx
    popfd
    test eax, 40000h
    jz .is386
    pushfd                 ; the ID bit: can CPUID be used?
    pop eax
    mov ecx, eax
    xor eax, 200000h
    push eax
    popfd
    pushfd
    pop eax
    cmp eax, ecx
    je .is486
    mov eax, 1
    db 0Fh, 0A2h           ; CPUID, which nasm files under the Pentium
    shr ax, 8
    and al, 0Fh
    add al, '0'
    mov dl, al
    mov ah, 02h
    int 21h
    mov dx, cpuid_text
    jmp .print
.early:
    mov cl, 32
    mov ax, 1
    shl ax, cl
    mov dx, i8086
    test ax, ax
    jz .print
    mov dx, i186
    jmp .print
.is286:
    mov dx, i286
    jmp .print
.is386:
    mov dx, i386
    jmp .print
.is486:
    mov dx, i486
.print:
    call print_str
    jmp exit
section .data
i8086: db '8086$'
i186: db '186$'
i286: db '286$'
i386: db '386$'
i486: db '486$'
cpuid_text: db ' from CPUID$'
)";

// The same probe runs on each of the four models listed. The 8086 and 186 keep FLAGS bits 12–15
// set and branch to .early. There `shl ax, 32` clears AX on the 8086, which takes the full count.
// The 186 masks the count to 0 and leaves AX at 1. The 386 cannot flip bit 18 (40000h). The 486
// flips bit 21 (200000h) and reaches CPUID.
TEST_F(Dos386ProgramTest, DetectionIdiomsAnswerAsTheModel) {
    const std::pair<CpuModel, const char*> models[] = {
        {CpuModel::I8086, "8086"},
        {CpuModel::I80186, "186"},
        {CpuModel::I80386, "386"},
        {CpuModel::I80486, "4 from CPUID"},
    };
    for (const auto& [model, expected] : models) {
        // The model is set on the runner before RunBody, so each iteration's program runs on that
        // processor.
        runner_.model = model;
        // Cleared on each pass so the comparison sees only this model's answer.
        console_.standardOutput.clear();
        RunBody(kDetect);
        // For the CPUID path the text is built in two steps. Bits 8–11 of EAX after CPUID leaf 1,
        // the family, print as one digit through AH=02h, here '4'. print_str then writes " from
        // CPUID" up to its '$'.
        EXPECT_EQ(console_.standardOutput, expected);
    }
}

} // namespace
} // namespace kestrel::dos::test
