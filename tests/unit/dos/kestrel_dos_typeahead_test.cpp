// Keys that are already waiting reach a program at once: a burst of typed
// (or pasted) characters at a line-input prompt is echoed whole before the
// program's next output, through every console input function.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/terminal/pty_terminal.hpp"
#include "unit/dos/support/dos_program.hpp"
#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;

// A full-screen program that shows "> ", then reads with `reader` (code that
// reads one line of input) while its timer handler waits for the first echo
// and, a few ticks later, puts a T at the start of row 10: the program's
// next output, which comes whether or not the rest of the keys did.
std::string BurstProgram(std::string_view reader) {
    std::string body = R"(
    mov ax, 0003h
    int 10h
    mov dx, prompt
    mov ah, 09h
    int 21h
    mov ax, 251Ch
    mov dx, tick
    int 21h
)";
    body += reader;
    body += R"(
    mov al, 0
    jmp exit
tick:
    push ax
    push ds
    push cs
    pop ds
    mov ax, 40h
    push es
    mov es, ax
    cmp byte [es:50h], 2        ; the cursor left the prompt: keys are coming
    jbe .done
    inc byte [ticks]
    cmp byte [ticks], 5
    jne .done
    mov ax, 0B800h
    mov es, ax
    mov word [es:10*80*2], 0754h
.done:
    pop es
    pop ds
    pop ax
    iret
section .data
prompt db "> $"
ticks db 0
buf db 60, 0
    times 61 db 0
)";
    return DosProgram(body);
}

struct ReaderCase {
    const char* name;
    const char* reader; // reads characters until Enter
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class KestrelDosTypeaheadTest : public testing::TestWithParam<ReaderCase> {
protected:
    void SetUp() override {
        if (const auto why = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *why;
        }
    }

    TempDirectory drive_;
};

TEST_P(KestrelDosTypeaheadTest, BurstIsEchoedBeforeTheProgramsNextOutput) {
    std::string error;
    ASSERT_TRUE(WriteProgram(drive_.Path(), "BURST.COM", BurstProgram(GetParam().reader), error)) << error;
    harness::PtyOptions options;
    options.argv = {KestrelDosBinary().string(), "BURST.COM"};
    options.workingDirectory = drive_.Path().string();
    const auto process = harness::PtyTerminal::Start(options);
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitFor([&] { return process->Screen().RowTrimmed(0) == ">"; }, 5s)) << process->ScreenText();

    const std::string burst = "the quick brown fox jumps over a dog";
    process->Send(burst);
    ASSERT_TRUE(process->WaitFor([&] { return process->CellAt(0, 10).codePoint == U'T'; }, 10s))
        << process->ScreenText();
    EXPECT_EQ(process->Screen().RowTrimmed(0), "> " + burst) << process->ScreenText();

    process->Send("\r");
    EXPECT_EQ(process->WaitForExitCode(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(ConsoleInput, KestrelDosTypeaheadTest,
                         testing::Values(ReaderCase{"BufferedInput", R"(
    mov dx, buf
    mov ah, 0Ah
    int 21h
)"},
                                         ReaderCase{"CharacterInputWithEcho", R"(
.next:
    mov ah, 01h
    int 21h
    cmp al, 13
    jne .next
)"},
                                         ReaderCase{"CharacterInputEchoedByTheProgram", R"(
.next:
    mov ah, 08h
    int 21h
    cmp al, 13
    je .done
    mov dl, al
    mov ah, 02h
    int 21h
    jmp .next
.done:
)"},
                                         ReaderCase{"ConsoleRead", R"(
    mov ah, 3Fh
    xor bx, bx
    mov cx, 60
    mov dx, buf
    int 21h
)"},
                                         ReaderCase{"KeyboardBios", R"(
.next:
    mov ah, 00h
    int 16h
    cmp al, 13
    je .done
    mov ah, 0Eh
    int 10h
    jmp .next
.done:
)"}),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

} // namespace
} // namespace kestrel::dos::test
