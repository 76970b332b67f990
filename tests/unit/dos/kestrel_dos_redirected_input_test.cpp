// The real kestrel-dos with its standard input redirected from a file:
// line ends of either kind, the end of the input, and programs that go on
// waiting for input after it, which are ended with status 255 instead of
// spinning. Each run has a time limit, after which it counts as hung.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "unit/dos/support/dos_program.hpp"
#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/redirected_process.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLimit = 10s;
constexpr int kEndedByTheMachine = 255;

// Reads lines with 0Ah and prints each in brackets, until the machine ends it.
constexpr const char* kReadLines = R"(
.next:
    mov dx, buf
    mov ah, 0Ah
    int 21h
    mov bl, [buf+1]
    xor bh, bh
    mov byte [buf+2+bx], ']'
    mov byte [buf+3+bx], '$'
    mov dx, open
    mov ah, 09h
    int 21h
    mov dx, buf+2
    mov ah, 09h
    int 21h
    jmp .next
section .data
open db "[$"
buf db 40, 0
    times 42 db 0
)";

// Opens CON and reads it twice with 3Fh, printing each count after a colon.
constexpr const char* kReadConsoleDevice = R"(
    mov dx, con
    mov ax, 3D00h
    int 21h
    mov bx, ax
    call read
    call read
    mov al, 0
    jmp exit
read:
    mov ah, 3Fh
    mov cx, 60
    mov dx, buf
    int 21h
    push ax
    mov dl, ':'
    mov ah, 02h
    int 21h
    pop ax
    call print_hex
    ret
section .data
con db "CON", 0
buf times 60 db 0
)";

// Reads characters with 01h and prints each code, until the machine ends it.
constexpr const char* kReadCharacters = R"(
.next:
    mov ah, 01h
    int 21h
    push ax
    mov dl, '='
    mov ah, 02h
    int 21h
    pop ax
    call print_byte
    jmp .next
)";

// Reads keys through the BIOS and prints each character code.
constexpr const char* kReadKeys = R"(
.next:
    mov ah, 00h
    int 16h
    call print_byte
    jmp .next
)";

// Input status before and after the only character is read.
constexpr const char* kInputStatus = R"(
    mov ah, 0Bh
    int 21h
    call print_byte
    mov ah, 08h
    int 21h
    call print_byte
    mov ah, 0Bh
    int 21h
    call print_byte
)";

struct InputCase {
    const char* name;
    const char* input; // the bytes of the input file
    const char* body;
    int status;
    const char* output; // what standard output must hold
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class KestrelDosRedirectedInputTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto why = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *why;
        }
    }

    std::unique_ptr<RedirectedProcess> Start(std::string_view body, const fs::path& input) {
        std::string error;
        if (!WriteProgram(drive_.Path(), "PROG.COM", DosProgram(body), error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return std::make_unique<RedirectedProcess>(std::vector<std::string>{KestrelDosBinary().string(), "PROG.COM"},
                                                   drive_.Path(), input);
    }

    fs::path InputFile(std::string_view bytes) {
        const fs::path path = drive_.Path() / "input.txt";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    TempDirectory drive_;
};

class RedirectedInputCaseTest : public KestrelDosRedirectedInputTest, public testing::WithParamInterface<InputCase> {};

TEST_P(RedirectedInputCaseTest, EndsWithItsStatus) {
    const InputCase& c = GetParam();
    auto process = Start(c.body, InputFile(c.input));
    ASSERT_TRUE(process);
    const std::optional<int> status = process->WaitForExit(kLimit);
    ASSERT_TRUE(status) << "still running after " << kLimit.count() << " s; output so far:\n"
                        << process->Output().substr(0, 200);
    EXPECT_EQ(*status, c.status) << process->Error();
    EXPECT_NE(process->Output().find(c.output), std::string::npos) << process->Output();
    if (c.status == kEndedByTheMachine) {
        EXPECT_NE(process->Error().find("waited for input after its input had ended"), std::string::npos)
            << process->Error();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RedirectedInputCaseTest,
    testing::Values(InputCase{"LineInputFromEmptyInput", "", kReadLines, kEndedByTheMachine, ""},
                    InputCase{"LastLineWithoutLineEnd", "ab", kReadLines, kEndedByTheMachine, "[ab]"},
                    InputCase{"SecondLineOfOneLineFile", "one\n", kReadLines, kEndedByTheMachine, "[one]"},
                    InputCase{"CarriageReturnLineFeedIsOneLineEnd", "one\r\ntwo\r\n", kReadLines, kEndedByTheMachine,
                              "[one]two\r[two]"},
                    InputCase{"ConsoleDeviceEndsLinesAtLineFeed", "hello\n", kReadConsoleDevice, 0, ":0007:0000"},
                    InputCase{"ConsoleDeviceGivesALastLineWithoutLineEnd", "tail", kReadConsoleDevice, 0, ":0004:0000"},
                    InputCase{"CharacterInputMarksTheEndOnce", "x", kReadCharacters, kEndedByTheMachine, "x=78\x1a=1A"},
                    InputCase{"InputStatusSeesWaitingInput", "z", kInputStatus, 0, "FF7A00"},
                    InputCase{"KeyboardBiosAfterTheEnd", "k", kReadKeys, kEndedByTheMachine, "6B"}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

TEST_F(KestrelDosRedirectedInputTest, SignalStopsAProgramReadingEndlessInput) {
    // Line input takes NULs without end from /dev/zero: the call never
    // completes, yet a signal must still be seen.
    auto process = Start(R"(
    mov dx, ready
    mov ah, 09h
    int 21h
    mov dx, buf
    mov ah, 0Ah
    int 21h
section .data
ready db "ready$"
buf db 40, 0
    times 41 db 0
)",
                         "/dev/zero");
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->WaitForOutput("ready", kLimit)) << process->Error();
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExit(kLimit), 128 + SIGTERM);
}

} // namespace
} // namespace kestrel::dos::test
