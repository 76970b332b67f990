// Loading and ending a program, the PSP, memory, vectors, faults, the timer
// and the clock.

#include "sys/clock.hpp"
#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

// Runs assembled program bodies through the shared DOS fixture and inspects the console and the
// exit.
class DosProcessTest : public DosProgramTest {};

// Function 4Ch takes its return code from AL: 2Ah is 42.
TEST_F(DosProcessTest, ReturnCodeBecomesTheExitStatus) {
    const ProgramExit exit = RunBody("    mov ax, 4C2Ah\n    int 21h\n");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    EXPECT_EQ(HostExitStatus(exit), 42);
}

// The first word on the initial stack is zero, so the RET jumps to PSP offset 0, where the INT 20h
// checked below ends the program with code 0.
TEST_F(DosProcessTest, FinalRetEndsThroughThePsp) {
    const ProgramExit exit = RunBody("    ret\n");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    EXPECT_EQ(exit.code, 0);
}

// Parameters passed to the program, and the expected output.
struct TailCase {
    const char* parameters;
    const char* expected; // length byte in hex, then the tail between bars
};

void PrintTo(const TailCase& c, std::ostream* out) { *out << '"' << c.parameters << '"'; }

class CommandTailTest : public DosProgramTest, public testing::WithParamInterface<TailCase> {};

// Prints the tail length at 80h in hex, writes that many bytes from 81h to handle 1 between bars,
// then prints the byte just past the tail. The tail gains a leading space: "foo  BAR" is 8
// characters and gives length 09.
TEST_P(CommandTailTest, IsSetAsTheCommandInterpreterSetsIt) {
    RunBody(R"(
    mov al, [80h]
    call print_byte
    mov dl, '|'
    mov ah, 02h
    int 21h
    mov cl, [80h]
    xor ch, ch
    mov ah, 40h
    mov bx, 1
    mov dx, 81h
    int 21h
    mov dl, '|'
    mov ah, 02h
    int 21h
    mov bl, [80h]
    xor bh, bh
    mov al, [81h+bx]       ; the CR after the tail
    call print_byte
)",
            GetParam().parameters);
    EXPECT_EQ(console_.standardOutput, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandTailTest,
                         testing::Values(TailCase{"", "00||0D"}, TailCase{"foo  BAR", "09| foo  BAR|0D"},
                                         TailCase{"a b", "04| a b|0D"}));

// Each print_hex adds four hex digits. The expected "FFFC" after one push means SP starts at
// FFFEh, AX starts at 0000, CX at 00FFh and SI at 0100h. "20CD" is the CD 20 bytes of INT 20h read
// as a word, and A000 is the memory top. 58 is 'X' from "x.txt" upper-cased into FCB 1. If DX or
// the BX from function 62h differs from CS, the program exits early with code 1 and the output
// falls short.
TEST_F(DosProcessTest, StartsWithTheRegistersAndPspOfDos) {
    RunBody(R"(
    push ax
    mov ax, sp
    call print_hex
    pop ax
    call print_hex
    mov ax, cx
    call print_hex
    mov ax, si
    call print_hex
    mov ax, cs
    cmp ax, dx
    jne .bad
    mov ax, [0]            ; INT 20h
    call print_hex
    mov ax, [2]            ; memory top
    call print_hex
    mov al, [5Ch+1]        ; FCB 1 holds the first parameter
    call print_byte
    mov ah, 62h            ; the PSP
    int 21h
    mov ax, cs
    cmp ax, bx
    jne .bad
    jmp exit
.bad:
    mov al, 1
    jmp exit
)",
            "x.txt");
    EXPECT_EQ(console_.standardOutput, "FFFC000000FF010020CDA00058");
}

// Scans the environment segment named at PSP 2Ch for the zero byte that ends each string, stopping
// at the empty string that ends the variables. It then skips that zero and the count word to reach
// the program path, and ends it with '$' for function 09h.
TEST_F(DosProcessTest, EnvironmentEndsWithTheProgramPath) {
    RunBody(R"(
    mov es, [2Ch]
    xor di, di
    xor al, al
.find:
    mov cx, 0FFFFh
    repne scasb
    cmp byte [es:di], 0
    jne .find
    add di, 3              ; the empty string, then the count word
    push es
    pop ds
    mov dx, di
.end:
    cmp byte [di], 0
    je .print
    inc di
    jmp .end
.print:
    mov byte [di], '$'
    call print_str
)");
    EXPECT_EQ(console_.standardOutput, "C:\\PROG.COM");
}

// AX 0008 is printed for each refused allocation. The block allocated after shrinking must sit at
// CS+1000h+1, one paragraph being its MCB. BX from the final refused request is the largest free
// block, expected above 7000h.
TEST_F(DosProcessTest, MemoryBlocksAllocateResizeAndFree) {
    RunBody(R"(
    mov ah, 48h            ; the program owns all memory: nothing left
    mov bx, 10h
    int 21h
    call print_hex
    mov ah, 4Ah            ; shrink to 64 KiB
    mov bx, 1000h
    int 21h
    mov ah, 48h
    mov bx, 100h
    int 21h
    jc .bad
    mov es, ax
    mov ax, cs
    add ax, 1000h
    inc ax                 ; just above our block and its MCB
    mov bx, es
    cmp ax, bx
    jne .bad
    mov ah, 49h
    int 21h
    jc .bad
    mov ah, 48h            ; too much: the largest block is reported
    mov bx, 0FFFFh
    int 21h
    call print_hex
    mov ax, bx
    call print_hex
    jmp exit
.bad:
    mov al, 1
    jmp exit
)");
    // 9FFFh paragraphs below A000h, less the environment, PSP block and MCBs.
    ASSERT_EQ(console_.standardOutput.size(), 12u) << console_.standardOutput;
    EXPECT_EQ(console_.standardOutput.substr(0, 8), "00080008");
    EXPECT_GT(std::stoi(console_.standardOutput.substr(8), nullptr, 16), 0x7000);
}

TEST_F(DosProcessTest, HookedDosChainsToTheOldHandler) {
    RunBody(R"(
    mov ax, 3521h
    int 21h
    mov [old], bx
    mov [old+2], es
    mov ax, 2521h
    mov dx, hook
    int 21h
    mov dx, msg
    mov ah, 09h
    int 21h
    mov dx, msg
    mov ah, 09h
    int 21h
    mov al, [calls]
    call print_byte
    jmp exit
hook:
    inc byte [cs:calls]
    jmp far [cs:old]
section .data
old dd 0
calls db 0
msg db "hi $"
)");
    // Both prints, and the print_byte's own two calls, went through the hook.
    EXPECT_EQ(console_.standardOutput, "hi hi 02");
}

// Function FF55h sets AL to 00 and leaves AH at FF. The carry must be unchanged whether it was
// clear or set, otherwise the early jumps to exit cut the "FF00FF00" short.
TEST_F(DosProcessTest, UnknownFunctionsReturnZeroInAlAndLeaveTheCarry) {
    RunBody(R"(
    clc
    mov ax, 0FF55h
    int 21h
    jc exit
    call print_hex
    stc
    mov ax, 0FF55h
    int 21h
    jnc exit
    call print_hex
)");
    EXPECT_EQ(console_.standardOutput, "FF00FF00");
}

TEST_F(DosProcessTest, ParseFileNameFillsTheFcbAndMovesSi) {
    RunBody(R"(
    mov si, text
    mov di, fcb
    mov ax, 2901h
    int 21h
    call print_byte
    mov ax, si
    sub ax, text
    call print_byte
    mov ah, 40h
    mov bx, 1
    mov cx, 12
    mov dx, fcb
    int 21h
section .data
text db " ;c:notes*.t?t rest", 13
fcb times 12 db 0
)");
    EXPECT_EQ(console_.standardOutput, std::string("010E") + '\x03' + "NOTES???T?T");
}

// Function 30h gives the major version in AL and the minor in AH, so AX reads 0005.
TEST_F(DosProcessTest, VersionIsFive) {
    RunBody("    mov ah, 30h\n    int 21h\n    call print_hex\n");
    EXPECT_EQ(console_.standardOutput, "0005");
}

// 2Ah gives the day of week in AL (0004), the year in CX (07E8 = 2024) and the month and day in DX
// (021D = 2, 29). 2Ch gives 0D2D (13:45) and 1E19 (30 s, 25 hundredths). INT 1Ah function 02h
// gives 1345 in BCD.
TEST_F(DosProcessTest, DateAndTimeComeFromTheClock) {
    const FixedClock clock(TimeOfDay{13, 45, 30, 25}, CalendarDate{2024, 2, 29, 4});
    const ScopedClockSource scoped(clock);
    RunBody(R"(
    mov ah, 2Ah
    int 21h
    push dx
    mov ah, 0
    call print_hex
    mov ax, cx
    call print_hex
    pop ax
    call print_hex
    mov ah, 2Ch
    int 21h
    mov ax, cx
    call print_hex
    mov ax, dx
    call print_hex
    mov ah, 02h            ; the real-time clock, in BCD
    int 1Ah
    mov ax, cx
    call print_hex
)");
    EXPECT_EQ(console_.standardOutput, "000407E8021D0D2D1E191345");
}

// The loop ends only if timer interrupts reach the hooked 1Ch handler while the program spins. The
// BIOS tick count at 40:6Ch must also have advanced by at least three, else the exit code is 1.
TEST_F(DosProcessTest, TimerTicksAndHookedTickInterruptRun) {
    const ProgramExit exit = RunBody(R"(
    mov ax, 251Ch
    mov dx, tick
    int 21h
    mov ax, 40h
    mov es, ax
    mov bx, [es:6Ch]
.wait:
    cmp byte [cs:count], 3
    jb .wait
    mov ax, [es:6Ch]
    sub ax, bx
    cmp ax, 3
    jb .bad
    mov al, 0
    jmp exit
.bad:
    mov al, 1
    jmp exit
tick:
    inc byte [cs:count]
    iret
section .data
count db 0
)");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    EXPECT_EQ(exit.code, 0);
}

// Each HLT resumes on the next interrupt after STI, so the run reaches its normal end rather than
// stopping.
TEST_F(DosProcessTest, HaltWaitsForTheNextInterrupt) {
    const ProgramExit exit = RunBody(R"(
    sti
    hlt
    hlt
)");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
}

struct FaultCase {
    const char* name;
    const char* body;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultTest : public DosProgramTest, public testing::WithParamInterface<FaultCase> {};

// A fault ends the program with its message and host exit status 255.
TEST_P(FaultTest, EndsTheProgramWithAMessage) {
    const ProgramExit exit = RunBody(GetParam().body);
    EXPECT_EQ(exit.kind, ExitKind::Fault);
    EXPECT_EQ(exit.message, GetParam().message);
    EXPECT_EQ(HostExitStatus(exit), 255);
}

struct SoftwareInterruptCase {
    const char* name;
    const char* call;
};

void PrintTo(const SoftwareInterruptCase& c, std::ostream* out) { *out << c.name; }

class SoftwareInterruptTest : public DosProgramTest, public testing::WithParamInterface<SoftwareInterruptCase> {};

// INT 0, 5 and 6 from a program are ordinary calls of their vectors (INT 5
// is the BIOS's print screen): only the processor's own faults end it.
TEST_P(SoftwareInterruptTest, CallsItsVectorAndReturns) {
    // The program runs on after the INT and prints "back" only if the vector's handler returns to
    // it.
    const ProgramExit exit = RunBody(std::string(GetParam().call) + R"(
    mov dx, back
    mov ah, 09h
    int 21h
section .data
back db "back$"
)");
    EXPECT_EQ(exit.kind, ExitKind::Normal) << exit.message;
    EXPECT_EQ(console_.standardOutput, "back");
}

INSTANTIATE_TEST_SUITE_P(Vectors, SoftwareInterruptTest,
                         testing::Values(SoftwareInterruptCase{"DivideError", "    int 0\n"},
                                         SoftwareInterruptCase{"PrintScreen", "    int 5\n"},
                                         SoftwareInterruptCase{"InvalidOpcode", "    int 6\n"}),
                         [](const testing::TestParamInfo<SoftwareInterruptCase>& info) { return info.param.name; });

// The address reported is that of the faulting instruction: after the 1-byte NOP and 2-byte XOR
// the DIV is at 0103h. A prefixed opcode is reported from its first prefix byte at 0101h. BOUND
// follows a 3-byte MOV, and 5 exceeds the upper limit 4.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(FaultCase{"DivideByZero", "    nop\n    xor cx, cx\n    div cx\n", "divide overflow at 0105:0103"},
                    FaultCase{"InvalidOpcode", "    db 63h\n", "invalid opcode 63h at 0105:0100"},
                    FaultCase{"PrefixedInvalidOpcode", "    nop\n    db 2Eh, 0Fh, 0Bh\n",
                              "invalid opcode 2E 0F 0Bh at 0105:0101"},
                    FaultCase{"Bound", "    mov bx, 5\n    bound bx, [limits]\nsection .data\nlimits dw 0, 4\n",
                              "BOUND range exceeded at 0105:0103"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Vector 0 is pointed at the handler. The handler advances the saved IP at [bp+2] past the 2-byte
// DIV CX, so the IRET resumes at the '!' print instead of faulting again.
TEST_F(DosProcessTest, ProgramsMayHandleDivideErrorsThemselves) {
    RunBody(R"(
    mov ax, 2500h
    mov dx, handler
    int 21h
    xor cx, cx
    mov ax, 7
faulting:
    div cx
    mov dl, '!'
    mov ah, 02h
    int 21h
    jmp exit
handler:
    push bp
    mov bp, sp
    cmp word [bp+2], faulting
    jne .after
    add word [bp+2], 2     ; from the 80186 on, the fault returns to the DIV itself
.after:
    pop bp
    mov dl, 'D'
    mov ah, 02h
    int 21h
    iret
)");
    EXPECT_EQ(console_.standardOutput, "D!");
}

// 65300 bytes loaded at offset 100h exceed 64 KiB, so the image assembles but running it faults.
TEST_F(DosProcessTest, ProgramLargerThanASegmentIsRefused) {
    std::string error;
    ASSERT_TRUE(runner_.Build("org 100h\ntimes 65300 db 90h\n", error)) << error;
    const RunOutcome outcome = runner_.Run();
    EXPECT_EQ(outcome.exit.kind, ExitKind::Fault);
}

} // namespace
} // namespace kestrel::dos::test
