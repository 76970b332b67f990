// The real kestrel-dos in a pseudo-terminal with a mouse: the terminal
// reports only once the program resets the driver, a click reaches the
// program as its cell, and every way out turns the reports off again.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/terminal/pty_terminal.hpp"
#include "term/terminal_sequences.hpp"
#include "unit/dos/support/dos_program.hpp"
#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;
using harness::PtyOptions;
using harness::PtyTerminal;

// Resets the mouse, shows its cursor, waits for the left button and prints
// the cell it was pressed on.
constexpr const char* kClickProgram = R"(
    xor ax, ax
    int 33h
    cmp ax, 0FFFFh
    jne no_mouse
    mov ax, 1
    int 33h
wait_press:
    mov ax, 3
    int 33h
    test bx, 1
    jz wait_press
    mov si, cx
    mov di, dx
    mov dx, col_text
    mov ah, 09h
    int 21h
    mov ax, si
    call print_cell
    mov dx, row_text
    mov ah, 09h
    int 21h
    mov ax, di
    call print_cell
    mov al, 0
    jmp exit
no_mouse:
    mov al, 1
    jmp exit
print_cell:                 ; AX / 8 in decimal
    mov cl, 3
    shr ax, cl
    aam
    add ax, 3030h
    push ax
    cmp ah, '0'
    je .units
    mov dl, ah
    mov ah, 02h
    int 21h
.units:
    pop dx
    mov ah, 02h
    int 21h
    ret
section .data
col_text db "col=$"
row_text db " row=$"
)";

class KestrelDosMouseTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto why = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *why;
        }
        std::string error;
        ASSERT_TRUE(WriteProgram(drive_.Path(), "MOUSE.COM", DosProgram(kClickProgram), error)) << error;
        PtyOptions options;
        options.argv = {KestrelDosBinary().string(), "MOUSE.COM"};
        options.workingDirectory = drive_.Path().string();
        process_ = PtyTerminal::Start(options);
        ASSERT_TRUE(process_);
    }

    // Waits until the terminal reports every movement, as the reset asks.
    bool ReportsOn() {
        return process_->WaitFor([&] { return process_->Screen().MouseMode() != 0; }, 5s);
    }

    // The program's last mouse-on is followed by a mouse-off.
    void ExpectReportsOffAtTheEnd() const {
        const std::string& output = process_->Output();
        const auto on = output.rfind(term::kPointerReportsOn);
        ASSERT_NE(on, std::string::npos);
        EXPECT_NE(output.find(term::kPointerReportsOff, on), std::string::npos);
        EXPECT_EQ(process_->Screen().MouseMode(), 0);
    }

    TempDirectory drive_;
    std::unique_ptr<PtyTerminal> process_;
};

TEST_F(KestrelDosMouseTest, ClickGivesTheProgramItsCell) {
    ASSERT_TRUE(ReportsOn()) << process_->Output();
    // The cursor follows the pointer: the cell's colours inverted.
    process_->Send("\x1b[<35;11;6M");
    ASSERT_TRUE(process_->WaitFor([&] { return process_->CellAt(10, 5).background.index == 7; }, 5s))
        << process_->ScreenText();
    process_->Send("\x1b[<0;11;6M");
    process_->Send("\x1b[<0;11;6m");
    EXPECT_EQ(process_->WaitForExitCode(5s), 0);
    EXPECT_TRUE(process_->Screen().Contains("col=10 row=5")) << process_->ScreenText();
    EXPECT_NE(process_->CellAt(10, 5).background.index, 7); // no cursor left behind
    ExpectReportsOffAtTheEnd();
}

TEST_F(KestrelDosMouseTest, ReportsNeverReachTheKeyboard) {
    ASSERT_TRUE(ReportsOn()) << process_->Output();
    process_->Send("\x1b[<35;3;3M\x1b[<2;3;3M\x1b[<2;3;3m"); // right button: the program goes on
    process_->Send("\x1b[<0;4;2M");
    EXPECT_EQ(process_->WaitForExitCode(5s), 0);
    EXPECT_TRUE(process_->Screen().Contains("col=3 row=1")) << process_->ScreenText();
    EXPECT_FALSE(process_->Screen().Contains("[<")) << process_->ScreenText();
}

struct EndingCase {
    const char* name;
    int signal;     // sent to kestrel-dos, or 0 for the stop key twice
    int exitStatus; // as the shell sees it
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class KestrelDosMouseEndingTest : public KestrelDosMouseTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(KestrelDosMouseEndingTest, ReportsEndWithTheProgram) {
    ASSERT_TRUE(ReportsOn()) << process_->Output();
    if (GetParam().signal != 0) {
        process_->Signal(GetParam().signal);
    } else {
        process_->Send("\x1c");
        process_->Send("\x1c");
    }
    EXPECT_EQ(process_->WaitForExitCode(5s), GetParam().exitStatus);
    ExpectReportsOffAtTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, KestrelDosMouseEndingTest,
                         testing::Values(EndingCase{"stop_key", 0, 128 + SIGQUIT},
                                         EndingCase{"terminate", SIGTERM, 128 + SIGTERM},
                                         EndingCase{"hang_up", SIGHUP, 128 + SIGHUP},
                                         EndingCase{"crash", SIGSEGV, 128 + SIGSEGV}),
                         [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::dos::test
