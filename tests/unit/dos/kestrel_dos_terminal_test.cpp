// The real kestrel-dos in a pseudo-terminal: streamed text, the full screen,
// keys, Ctrl+C, the stop key for a runaway program, and the terminal's
// settings afterwards.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "support/terminal/pty_terminal.hpp"
#include "unit/dos/support/dos_program.hpp"
#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;
using harness::PtyOptions;
using harness::PtyTerminal;

// Each test writes a COM program into its own temporary directory, which serves as the drive, and
// runs the real binary on it in a pseudo-terminal; the directory lives as long as the fixture.
class KestrelDosTerminalTest : public testing::Test {
protected:
    // GTEST_SKIP here stops the test before its body, so no test starts the binary when
    // KestrelDosTestsUnavailable gives a reason.
    void SetUp() override {
        if (const auto why = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *why;
        }
    }

    // Builds the program and starts it in an 80x25 pseudo-terminal.
    std::unique_ptr<PtyTerminal> Start(std::string_view body, std::vector<std::string> parameters = {}) {
        std::string error;
        // On a write failure the null result makes the caller's ASSERT_TRUE(process) end the test
        // after the recorded error.
        if (!WriteProgram(drive_.Path(), "TEST.COM", DosProgram(body), error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        PtyOptions options;
        options.argv = {KestrelDosBinary().string(), "TEST.COM"};
        // Extra parameters follow the program's name on the command line, and the machine turns
        // them into the program's command tail.
        options.argv.insert(options.argv.end(), parameters.begin(), parameters.end());
        options.workingDirectory = drive_.Path().string();
        return PtyTerminal::Start(options);
    }

    // Compares the local, input and output flags and VMIN after the run with the modes recorded
    // when the terminal started. The emulator clears ICANON while a program runs, so a difference
    // here means the terminal was left in its running modes.
    static void ExpectSettingsRestored(const PtyTerminal& process) {
        const termios after = process.Modes();
        const termios& initial = process.InitialModes();
        EXPECT_EQ(after.c_lflag, initial.c_lflag);
        EXPECT_EQ(after.c_iflag, initial.c_iflag);
        EXPECT_EQ(after.c_oflag, initial.c_oflag);
        EXPECT_EQ(after.c_cc[VMIN], initial.c_cc[VMIN]);
    }

    TempDirectory drive_;
};

// C9h, CDh, BBh and 82h are code page 437's double box corner, double line, corner and é; the
// screen must show their Unicode forms. The exit code 3 is the AL value passed to exit.
TEST_F(KestrelDosTerminalTest, StreamsDosTextWithCodePage437AsUnicode) {
    auto process = Start(R"(
    mov dx, msg
    mov ah, 09h
    int 21h
    mov al, 3
    jmp exit
section .data
msg db 0C9h, 0CDh, 0BBh, " caf", 82h, 13, 10, "$"
)");
    ASSERT_TRUE(process);
    EXPECT_EQ(process->WaitForExitCode(5s), 3);
    EXPECT_EQ(process->Screen().RowTrimmed(0), "╔═╗ café") << process->ScreenText();
    ExpectSettingsRestored(*process);
}

// The word 1E58h at offset (5*80+10)*2 puts 'X' (58h) at column 10, row 5, with attribute 1Eh:
// foreground 0Eh, background 1. The terminal must show these as indices 11 and 4. The cursor is
// set to DH=7, DL=3 before the program waits for a key.
TEST_F(KestrelDosTerminalTest, ShowsTheTextPageWithColoursAndTakesKeys) {
    auto process = Start(R"(
    mov ax, 0B800h
    mov es, ax
    mov word [es:(5*80+10)*2], 1E58h   ; yellow X on blue
    mov ah, 02h
    xor bh, bh
    mov dx, 0703h
    int 10h
    mov ah, 00h
    int 16h
    mov al, ah
    call print_byte
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->CellAt(10, 5).codePoint == U'X'; }, 5s))
        << process->ScreenText();
    EXPECT_EQ(process->CellAt(10, 5).foreground.index, 11);
    EXPECT_EQ(process->CellAt(10, 5).background.index, 4);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().CursorRow() == 7; }, 2s));
    EXPECT_EQ(process->Screen().CursorColumn(), 3);
    // The program prints AH, the scan code of F9 (43h), at the cursor, so row 7 begins with three
    // spaces and then "43".
    process->Send("\x1b[20~"); // F9
    EXPECT_EQ(process->WaitForExitCode(5s), 0);
    EXPECT_EQ(process->Screen().RowTrimmed(7).substr(0, 5), "   43") << process->ScreenText();
    ExpectSettingsRestored(*process);
}

// 7Fh is the terminal's Backspace and removes the 'b' while the line is being typed, so the buffer
// holds "ac" when CR ends the line.
TEST_F(KestrelDosTerminalTest, LineInputIsEditedAtTheTerminal) {
    auto process = Start(R"(
    mov dx, buf
    mov ah, 0Ah
    int 21h
    mov dx, said
    mov ah, 09h
    int 21h
    mov bl, [buf+1]
    xor bh, bh
    mov byte [buf+2+bx], '$'
    mov dx, buf+2
    mov ah, 09h
    int 21h
section .data
said db 10, "typed: $"
buf db 20, 0
    times 21 db 0
)");
    ASSERT_TRUE(process);
    process->Send("ab\x7f"
                  "c\r");
    EXPECT_EQ(process->WaitForExitCode(5s), 0);
    EXPECT_TRUE(process->Screen().Contains("typed: ac")) << process->ScreenText();
}

// Ctrl+C while function 01h waits echoes "^C" after the prompt and ends the program with 130,
// which is 128 plus SIGINT.
TEST_F(KestrelDosTerminalTest, CtrlCAtInputEndsTheProgram) {
    auto process = Start(R"(
    mov dx, prompt
    mov ah, 09h
    int 21h
    mov ah, 01h
    int 21h
section .data
prompt db "ready$"
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().Contains("ready"); }, 5s));
    process->Send("\x03");
    EXPECT_EQ(process->WaitForExitCode(5s), 130);
    EXPECT_TRUE(process->Screen().Contains("ready^C")) << process->ScreenText();
    ExpectSettingsRestored(*process);
}

// cli followed by jmp $ loops forever with interrupts off, so only the emulator can stop the
// program. Byte 1Ch (Ctrl+\) is read as Ctrl+Break. The first one only warns; the second ends the
// run with 128 plus SIGQUIT and leaves the cursor visible.
TEST_F(KestrelDosTerminalTest, RunawayProgramEndsOnTheSecondCtrlBackslash) {
    auto process = Start(R"(
    mov ax, 0003h          ; full screen, so that the terminal is left as DOS leaves it
    int 10h
    mov dx, msg
    mov ah, 09h
    int 21h
    cli
    jmp $
section .data
msg db "looping$"
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().Contains("looping"); }, 5s)) << process->ScreenText();
    process->Send("\x1c");
    EXPECT_FALSE(process->WaitForExitCode(300ms)); // one Ctrl+Break does not stop it
    process->Send("\x1c");
    EXPECT_EQ(process->WaitForExitCode(5s), 128 + SIGQUIT);
    EXPECT_TRUE(process->Screen().Contains("stopped from the keyboard")) << process->ScreenText();
    EXPECT_TRUE(process->Screen().CursorVisible());
    ExpectSettingsRestored(*process);
}

// The warning shown after one break key that the program has not answered.
constexpr const char* kStopHint = "Press Ctrl+\\ again to stop the program.";

TEST_F(KestrelDosTerminalTest, StopHintShowsBelowStreamedTextUntilTheEnd) {
    auto process = Start(R"(
    mov dx, msg
    mov ah, 09h
    int 21h
    cli
    jmp $
section .data
msg db "looping$"
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().Contains("looping"); }, 5s)) << process->ScreenText();
    process->Send("\x03");
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().Contains(kStopHint); }, 5s)) << process->ScreenText();
    EXPECT_EQ(process->Screen().RowTrimmed(0), "looping");
    EXPECT_EQ(process->Screen().RowTrimmed(1), kStopHint);
    EXPECT_EQ(process->Screen().CursorRow(), 0);
    EXPECT_EQ(process->Screen().CursorColumn(), 7);
    process->Send("\x1c"); // once is enough after the hint
    EXPECT_EQ(process->WaitForExitCode(5s), 128 + SIGQUIT);
    EXPECT_FALSE(process->Screen().Contains(kStopHint)) << process->ScreenText();
    EXPECT_EQ(process->Screen().RowTrimmed(0), "looping");
    ExpectSettingsRestored(*process);
}

// The program writes "bottom row" with attribute 07h straight into the last row of video memory
// (offset 24*80*2). The hint takes that row, and once the program is stopped the row shows the
// program's text again.
TEST_F(KestrelDosTerminalTest, StopHintOverThePictureLeavesItAsItWas) {
    auto process = Start(R"(
    mov ax, 0003h
    int 10h
    mov ax, 0B800h
    mov es, ax
    mov di, 24*80*2
    mov si, msg
    mov ah, 07h
.copy:
    lodsb
    or al, al
    jz .loop
    stosw
    jmp .copy
.loop:
    cli
    jmp $
section .data
msg db "bottom row", 0
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().RowTrimmed(24) == "bottom row"; }, 5s))
        << process->ScreenText();
    process->Send("\x1c");
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().RowTrimmed(24) == kStopHint; }, 5s))
        << process->ScreenText();
    process->Send("\x1c");
    EXPECT_EQ(process->WaitForExitCode(5s), 128 + SIGQUIT);
    EXPECT_EQ(process->Screen().RowTrimmed(24), "bottom row") << process->ScreenText();
}

// The program reads the Ctrl+C itself through int 16h, so the hint appears but the program is not
// stopped. The next key lets it finish with status 0, and its "done" after CR LF lands on row 1
// where the hint had been.
TEST_F(KestrelDosTerminalTest, StopHintGoesWhenTheProgramGoesOn) {
    // The program takes Ctrl+C as a key, then waits for another.
    auto process = Start(R"(
    mov dx, msg
    mov ah, 09h
    int 21h
    mov ah, 00h
    int 16h
.wait:
    mov ah, 01h
    int 16h
    jz .wait
    mov ah, 00h
    int 16h
    mov dx, done
    mov ah, 09h
    int 21h
section .data
msg db "waiting$"
done db 13, 10, "done$"
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().Contains("waiting"); }, 5s)) << process->ScreenText();
    process->Send("\x03");
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().Contains(kStopHint); }, 5s)) << process->ScreenText();
    process->Send("x");
    EXPECT_EQ(process->WaitForExitCode(5s), 0);
    EXPECT_FALSE(process->Screen().Contains(kStopHint)) << process->ScreenText();
    EXPECT_EQ(process->Screen().RowTrimmed(0), "waiting");
    EXPECT_EQ(process->Screen().RowTrimmed(1), "done");
}

// Waiting for ICANON to clear makes sure the emulator has already changed the terminal's modes
// before SIGTERM arrives. Otherwise the restore check could pass without anything having been
// restored.
TEST_F(KestrelDosTerminalTest, TerminationSignalRestoresTheTerminal) {
    auto process = Start(R"(
    mov ah, 00h
    int 16h
)");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return (process->Modes().c_lflag & ICANON) == 0; }, 5s));
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExitCode(5s), 128 + SIGTERM);
    ExpectSettingsRestored(*process);
}

// The argument "foo  BAR" becomes the tail " foo  BAR" at 81h: one leading space and the inner
// double space kept. The byte at 80h holds its length, 9, which the program returns as its exit
// code.
TEST_F(KestrelDosTerminalTest, ParametersBecomeTheCommandTail) {
    auto process = Start(R"(
    mov cl, [80h]
    xor ch, ch
    mov ah, 40h
    mov bx, 1
    mov dx, 81h
    int 21h
    mov al, [80h]
    jmp exit
)",
                         {"foo  BAR"});
    ASSERT_TRUE(process);
    EXPECT_EQ(process->WaitForExitCode(5s), 9);
    EXPECT_EQ(process->Screen().RowTrimmed(0), " foo  BAR");
}

} // namespace
} // namespace kestrel::dos::test
