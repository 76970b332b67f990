// The console functions of INT 21h and the keyboard BIOS, with standard
// input and output redirected or at the (fake) terminal.

#include <csignal>

#include "dos/bios/scan_codes.hpp"
#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

// Adds nothing to DosProgramTest; RunBody and console_ come from it, so these tests differ only in
// the fake console settings they make before running.
class DosConsoleTest : public DosProgramTest {};

// One way of printing the greeting. The name is what PrintTo shows, and the instantiation's
// generator lambda also uses it as the test's suffix. The body is the assembly handed to RunBody.
struct HelloCase {
    const char* name;
    const char* body;
};

// Without this overload gtest would print a HelloCase as raw bytes in failure messages; the name
// is enough to tell the three cases apart.
void PrintTo(const HelloCase& c, std::ostream* out) { *out << c.name; }

class HelloWorldTest : public DosProgramTest, public testing::WithParamInterface<HelloCase> {};

// Every body must leave exactly the same bytes. The CR LF is written by the program itself, and
// with function 09h the closing '$' ends the string without being printed.
TEST_P(HelloWorldTest, PrintsToRedirectedOutput) {
    const ProgramExit exit = RunBody(GetParam().body);
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    EXPECT_EQ(console_.standardOutput, "Hello, world!\r\n");
}

// gtest builds each test's name from the string this lambda returns, so the names must be unique
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(ThreeWays, HelloWorldTest,
                         testing::Values(HelloCase{"PrintString", R"(
    mov dx, msg
    mov ah, 09h
    int 21h
section .data
msg db "Hello, world!", 13, 10, "$"
)"},
                                         HelloCase{"CharacterOutput", R"(
    mov si, msg
.next:
    lodsb
    or al, al
    jz .done
    mov dl, al
    mov ah, 02h
    int 21h
    jmp .next
.done:
section .data
msg db "Hello, world!", 13, 10, 0
)"},
                                         HelloCase{"WriteHandle", R"(
    mov ah, 40h
    mov bx, 1
    mov cx, 15
    mov dx, msg
    int 21h
section .data
msg db "Hello, world!", 13, 10
)"}),
                         [](const testing::TestParamInfo<HelloCase>& info) { return info.param.name; });

// The line reader with redirected input behaves as DOSBox's: the typed line
// is echoed with its CR, and the buffer holds it without the CR.
constexpr const char* kLineEcho = R"(
    mov dx, prompt
    mov ah, 09h
    int 21h
    mov dx, buf
    mov ah, 0Ah
    int 21h
    mov dx, crlf
    mov ah, 09h
    int 21h
    mov bl, [buf+1]
    xor bh, bh
    mov byte [buf+2+bx], '$'
    mov dx, said
    mov ah, 09h
    int 21h
    mov dx, buf+2
    mov ah, 09h
    int 21h
    mov dx, crlf
    mov ah, 09h
    int 21h
section .data
prompt db "Type something: $"
said db "You typed: $"
crlf db 13, 10, "$"
buf db 40, 0
    times 41 db 0
)";

// The redirected line is echoed up to and including its CR, and the program then writes its own CR
// LF, which gives the doubled CR in the expected text; the LF that ended the input is not echoed.
TEST_F(DosConsoleTest, BufferedInputFromRedirectedInputMatchesDos) {
    console_.input = "hello there\r\n";
    RunBody(kLineEcho);
    EXPECT_EQ(console_.standardOutput, "Type something: hello there\r\r\nYou typed: hello there\r\n");
}

// With inputIsTerminal set, the line comes from the queued key strokes, one per byte, rather than
// from console_.input.
TEST_F(DosConsoleTest, BufferedInputEditsTypedKeys) {
    console_.inputIsTerminal = true;
    // The literal is split so each hex escape stops where intended: written as one string, \x08e
    // would be read as a single escape that swallows the e.
    for (uint8_t ch : std::string("abcd\x08"
                                  "e\x1b"
                                  "xy\r")) {
        console_.keys.push_back(KeyForCharacter(ch));
    }
    RunBody(kLineEcho);
    // Backspace took the d back; Escape abandoned "abce" and began again.
    EXPECT_NE(console_.standardOutput.find("abcd\b \be\\\r\n"), std::string::npos) << console_.standardOutput;
    EXPECT_NE(console_.standardOutput.find("You typed: xy\r\n"), std::string::npos) << console_.standardOutput;
}

// The buffer's first byte, 4, counts the CR, so three characters fit. d, e and f each draw a BEL
// instead of being stored, the count at buf+1 reads 03, and buf+2+3 holds the CR, 0D.
TEST_F(DosConsoleTest, BufferedInputStopsAtItsCapacity) {
    console_.input = "abcdef\r";
    RunBody(R"(
    mov dx, buf
    mov ah, 0Ah
    int 21h
    mov al, [buf+1]
    call print_byte
    mov al, [buf+5]
    call print_byte
section .data
buf db 4, 0
    times 5 db 0
)");
    // Three characters fit, the rest beep; the CR follows them.
    EXPECT_EQ(console_.standardOutput, "abc\a\a\a\r030D");
}

// Function 08h returns an extended key in two calls: AL is 0 the first time and the scan code, 43h
// for F9, the second. print_byte shows each AL as two hex digits.
TEST_F(DosConsoleTest, ExtendedKeyReadsAsZeroThenScanCode) {
    console_.inputIsTerminal = true;
    console_.keys.push_back(KeyForNamedKey(NamedKey::F9, 0));
    RunBody(R"(
    mov ah, 08h
    int 21h
    call print_byte
    mov ah, 08h
    int 21h
    call print_byte
)");
    EXPECT_EQ(console_.standardOutput, "0043");
}

// Function 00h leaves the scan code in AH and the character in AL, so 'A' prints as 1E41 and
// Ctrl+Left through 10h as 7300. The queue is then empty, so 01h sets ZF, the jump is not taken
// and E is printed.
TEST_F(DosConsoleTest, KeyboardBiosReturnsScanCodeAndCharacter) {
    console_.inputIsTerminal = true;
    console_.keys.push_back(KeyForCharacter('A'));
    console_.keys.push_back(KeyForNamedKey(NamedKey::Left, shift::kCtrl));
    RunBody(R"(
    mov ah, 00h
    int 16h
    call print_hex
    mov ah, 10h
    int 16h
    call print_hex
    mov ah, 01h
    int 16h
    jnz .keyLeft
    mov dl, 'E'
    mov ah, 02h
    int 21h
.keyLeft:
)");
    EXPECT_EQ(console_.standardOutput, "1E417300E");
}

// Redirected text is turned into key strokes: x gives scan code 2Dh with 78h, and the LF arrives
// as Enter, 1Ch with a CR, 0Dh.
TEST_F(DosConsoleTest, RedirectedInputTypesKeysForTheBios) {
    console_.input = "x\n";
    RunBody(R"(
    mov ah, 00h
    int 16h
    call print_hex
    mov ah, 00h
    int 16h
    call print_hex
)");
    EXPECT_EQ(console_.standardOutput, "2D781C0D");
}

// With no input left the wait can never be satisfied, so the run ends as a fault whose message
// says so and whose host status is 255.
TEST_F(DosConsoleTest, WaitingForAKeyAfterInputEndedEndsTheProgram) {
    console_.input = "";
    const ProgramExit exit = RunBody("    mov ah, 0\n    int 16h\n");
    EXPECT_EQ(exit.kind, ExitKind::Fault);
    EXPECT_NE(exit.message.find("input had ended"), std::string::npos);
    EXPECT_EQ(HostExitStatus(exit), 255);
}

// Ctrl+C read by function 01h echoes ^C and a new line and ends the program as a break; the mov
// al, 7 after the call is never reached.
TEST_F(DosConsoleTest, CtrlCDuringInputEndsTheProgram) {
    console_.inputIsTerminal = true;
    console_.keys.push_back(KeyForCharacter(0x03));
    const ProgramExit exit = RunBody(R"(
    mov ah, 01h
    int 21h
    mov al, 7
    jmp exit
)");
    EXPECT_EQ(exit.kind, ExitKind::Break);
    // 130 is 128 plus SIGINT's number, 2, the status a shell reports for a process ended by an
    // interrupt.
    EXPECT_EQ(HostExitStatus(exit), 130);
    EXPECT_EQ(console_.standardOutput, "^C\r\n");
}

// AX 2523h points the Ctrl+C vector at ignore. Its bare IRET lets the interrupted 08h call start
// over, which then reads k, and the exit code is the AL that call left.
TEST_F(DosConsoleTest, HookedCtrlCHandlerRestartsTheCall) {
    console_.inputIsTerminal = true;
    console_.keys.push_back(KeyForCharacter(0x03));
    console_.keys.push_back(KeyForCharacter('k'));
    const ProgramExit exit = RunBody(R"(
    mov ax, 2523h
    mov dx, ignore
    int 21h
    mov ah, 08h
    int 21h
    jmp exit
ignore:
    iret
)");
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    EXPECT_EQ(exit.code, 'k');
}

// With CX 0 the LOOP runs 65536 times before the first DOS call. The program never ends on its
// own, so only the pending break, seen once function 02h runs, can stop it.
TEST_F(DosConsoleTest, CtrlBreakIsNoticedAtTheNextConsoleCall) {
    console_.inputIsTerminal = true;
    KeyStroke ctrlBreak;
    ctrlBreak.ctrlBreak = true;
    console_.keys.push_back(ctrlBreak);
    const ProgramExit exit = RunBody(R"(
    mov cx, 0
.spin:
    loop .spin
    mov ah, 02h
    mov dl, '.'
    int 21h
    jmp .spin
)");
    EXPECT_EQ(exit.kind, ExitKind::Break);
}

// CLI and a jump to itself never reach DOS, so the first Ctrl+Break is never noticed; the second
// ends the run as stopped, with 128 plus SIGQUIT as the status.
TEST_F(DosConsoleTest, SecondCtrlBreakStopsALoopThatNeverCallsDos) {
    console_.inputIsTerminal = true;
    KeyStroke ctrlBreak;
    ctrlBreak.ctrlBreak = true;
    console_.keys.push_back(ctrlBreak);
    console_.keys.push_back(ctrlBreak);
    const ProgramExit exit = RunBody("    cli\n    jmp $\n");
    EXPECT_EQ(exit.kind, ExitKind::Stopped);
    EXPECT_EQ(HostExitStatus(exit), 128 + SIGQUIT);
}

// With DL FFh, function 06h reads instead of writing and sets ZF when no key waits. The queue is
// empty here, so the jump to .none is taken, and function 0Bh then reports 00, no key ready.
TEST_F(DosConsoleTest, DirectConsoleInputDoesNotWait) {
    console_.inputIsTerminal = true;
    RunBody(R"(
    mov ah, 06h
    mov dl, 0FFh
    int 21h
    jz .none
    mov al, 1
    jmp exit
.none:
    mov ah, 0Bh
    int 21h
    call print_byte
)");
    EXPECT_EQ(console_.standardOutput, "00");
}

// Redirected, the tab byte passes through unchanged. On the terminal it moves to the next multiple
// of eight, so after a at column 0, seven blanks put b at column 8.
TEST_F(DosConsoleTest, TabsExpandOnTheConsoleButNotInRedirectedOutput) {
    const std::string body = R"(
    mov dx, msg
    mov ah, 09h
    int 21h
section .data
msg db "a", 9, "b$"
)";
    RunBody(body);
    EXPECT_EQ(console_.standardOutput, "a\tb");

    console_.standardOutput.clear();
    console_.outputIsTerminal = true;
    RunBody(body);
    EXPECT_EQ(console_.shownText, "a       b");
}

// Function 09h leaves the '$', 24h, in AL, which print_byte shows after the x.
TEST_F(DosConsoleTest, PrintStringLeavesTheTerminatorInAl) {
    RunBody(R"(
    mov dx, msg
    mov ax, 0900h
    int 21h
    call print_byte
section .data
msg db "x$"
)");
    EXPECT_EQ(console_.standardOutput, "x24");
}

// INT 29h is the console device's own output, as in DOS: it reaches the
// screen even when the program has pointed handle 1 elsewhere, and with no
// screen (standard output redirected on the host) it goes where the screen's
// text goes.
TEST_F(DosConsoleTest, FastConsoleOutputIsTheConsoleNotHandleOne) {
    // 3D01h opens NUL for writing and its handle goes to BX; 46h with CX 1 then makes handle 1 a
    // copy of it. The hidden text written by 09h is lost, while the V of INT 29h still appears: in
    // standardOutput when redirected, in shownText on the terminal.
    const std::string body = R"(
    mov ax, 3D01h
    mov dx, nul
    int 21h
    mov bx, ax
    mov cx, 1
    mov ah, 46h              ; handle 1 now writes to NUL
    int 21h
    mov dx, hidden
    mov ah, 09h
    int 21h
    mov al, 'V'
    int 29h
section .data
nul db "NUL", 0
hidden db "hidden$"
)";
    RunBody(body);
    EXPECT_EQ(console_.standardOutput, "V");

    console_.standardOutput.clear();
    console_.outputIsTerminal = true;
    RunBody(body);
    EXPECT_EQ(console_.shownText, "V");
    EXPECT_EQ(console_.standardOutput, "");
}

// Writing through handle 2 lands in standardError alone.
TEST_F(DosConsoleTest, StandardErrorIsHandleTwo) {
    RunBody(R"(
    mov ah, 40h
    mov bx, 2
    mov cx, 4
    mov dx, msg
    int 21h
section .data
msg db "oops"
)");
    EXPECT_EQ(console_.standardError, "oops");
    EXPECT_EQ(console_.standardOutput, "");
}

// Reading by handle 0 takes the redirected input: the first read returns AX 0003 for abc, the
// second 0000 at its end.
TEST_F(DosConsoleTest, ReadingRedirectedStandardInputByHandle) {
    console_.input = "abc";
    RunBody(R"(
    mov ah, 3Fh
    xor bx, bx
    mov cx, 10
    mov dx, buf
    int 21h
    call print_hex
    mov ah, 3Fh
    xor bx, bx
    mov cx, 10
    mov dx, buf
    int 21h
    call print_hex
section .data
buf times 10 db 0
)");
    EXPECT_EQ(console_.standardOutput, "00030000");
}

// A near call to offset 5 with CL 02h writes DL as function 02h of INT 21h would, so Z comes
// before the ! written through INT 21h.
TEST_F(DosConsoleTest, CpmCallFiveWritesACharacter) {
    RunBody(R"(
    mov cl, 02h
    mov dl, 'Z'
    call 5
    mov dl, '!'
    mov ah, 02h
    int 21h
)");
    EXPECT_EQ(console_.standardOutput, "Z!");
}

} // namespace
} // namespace kestrel::dos::test
