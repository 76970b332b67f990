// The debugger as a person uses it: stepping through a program in its
// source window, breakpoints, stepping over a call, the program's screen
// and keys, resetting, and the machine ending with the IDE.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <thread>

#include "support/ide_session.hpp"
#include "support/terminal/process_tree.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

constexpr const char* kF4 = "\x1bOS";
constexpr const char* kF7 = "\x1b[18~";
constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kCtrlF2 = "\x1b[1;5Q";
constexpr const char* kCtrlF8 = "\x1b[19;5~";
constexpr const char* kCtrlF9 = "\x1b[20;5~";
constexpr const char* kAltF5 = "\x1b[15;3~";
constexpr const char* kDown = "\x1b[B";

// Lines 1..14; the call's procedure prints, then the program waits for a
// key and ends with it as its exit code.
constexpr const char* kProgram = "org 100h\n"
                                 "start:\n"
                                 "    mov ax, 1\n"
                                 "    mov bx, 2\n"
                                 "    add ax, bx\n"
                                 "    call show\n"
                                 "    mov ah, 0\n"
                                 "    int 16h\n"
                                 "    mov ah, 4Ch\n"
                                 "    int 21h\n"
                                 "show:\n"
                                 "    mov dx, msg\n"
                                 "    mov ah, 9\n"
                                 "    int 21h\n"
                                 "    ret\n"
                                 "msg db 'Printed by show$'\n";

// The debugger's line colours: cyan for the line where the program
// stopped, red for a breakpoint (as near as the terminal's depth shows them).
enum class Hue { Cyan, Red };

bool Shows(const term::Rgb& colour, Hue hue) {
    if (hue == Hue::Cyan) return colour.r < 64 && colour.g > 100 && colour.g == colour.b;
    return colour.r > 100 && colour.g < 64 && colour.b < 64;
}

class IdeDebugE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        if (!std::filesystem::exists(BuiltProgramDir() / "kestrel-dos")) GTEST_SKIP() << "kestrel-dos is not built";
        ASSERT_TRUE(ide_.Started()) << ide_.StartError();
        std::ofstream(ide_.WorkDir() / "debug.asm", std::ios::binary) << kProgram;
        Term().Send("\x1bOR");
        ASSERT_TRUE(Term().WaitForText("Open file"));
        Term().Send("debug.asm\r");
        ASSERT_TRUE(Term().WaitForText(" debug.asm "));
    }

    PtyTerminal& Term() { return ide_.Term(); }

    // The screen row showing a source line's text; -1 when none does.
    int RowOf(std::string_view text) {
        for (int row = 0; row < 25; ++row)
            if (Term().RowText(row).find(text) != std::string::npos) return row;
        return -1;
    }
    bool LineHasBackground(std::string_view text, Hue hue) {
        const int row = RowOf(text);
        if (row < 0) return false;
        const size_t column = Term().RowText(row).find(text);
        return Shows(Term().CellAt(static_cast<int>(column) + 2, row).background.rgb, hue);
    }
    // Waits until the line shows as the one the program stopped at.
    bool WaitForStopAt(std::string_view text) {
        return Term().WaitFor([&] { return LineHasBackground(text, Hue::Cyan); });
    }
    std::vector<pid_t> Machines() {
        std::vector<pid_t> machines;
        for (const pid_t pid : harness::DescendantsOf(Term().Pid())) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name == "kestrel-dos") machines.push_back(pid);
        }
        return machines;
    }

    IdeSession ide_;
};

TEST_F(IdeDebugE2eTest, StepIntoMovesTheExecutionLine) {
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("mov ax, 1")) << Term().ScreenText();
    EXPECT_EQ(Machines().size(), 1u);
    // The registers window opens beside the source.
    ASSERT_TRUE(Term().WaitForText("Registers"));
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("mov bx, 2"));
    EXPECT_FALSE(LineHasBackground("mov ax, 1", Hue::Cyan));
    ASSERT_TRUE(Term().WaitForText("EAX 00000001"));
    // What the step changed stands out from what it did not.
    const int row = RowOf("EAX 00000001");
    const int eax = static_cast<int>(Term().RowText(row).find("00000001"));
    const int esi = static_cast<int>(Term().RowText(row).find("ESI")) + 4;
    EXPECT_FALSE(Term().CellAt(eax, row).foreground.rgb == Term().CellAt(esi, row).foreground.rgb &&
                 Term().CellAt(eax, row).background.rgb == Term().CellAt(esi, row).background.rgb);
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("add ax, bx"));
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("call show"));
    EXPECT_TRUE(Term().WaitForText("EAX 00000003"));
    // Into the call.
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("mov dx, msg"));
    Term().Send(kCtrlF2);
    ASSERT_TRUE(Term().WaitFor([&] { return !LineHasBackground("mov dx, msg", Hue::Cyan); }));
    EXPECT_TRUE(Term().WaitFor([&] { return Machines().empty(); }));
    EXPECT_EQ(ide_.Quit(), 0);
}

TEST_F(IdeDebugE2eTest, ABreakpointStopsTheRunAndStepOverRunsACall) {
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("mov ax, 1"));
    // The caret is on the execution line: three lines down is the call.
    for (int i = 0; i < 3; ++i) Term().Send(kDown);
    Term().Send(kCtrlF8);
    ASSERT_TRUE(Term().WaitFor([&] { return LineHasBackground("call show", Hue::Red); }));
    Term().Send(kCtrlF9);
    ASSERT_TRUE(WaitForStopAt("call show"));
    Term().Send(kF8);
    ASSERT_TRUE(WaitForStopAt("mov ah, 0"));
    // The breakpoint is still marked once the program has left its line.
    EXPECT_TRUE(LineHasBackground("call show", Hue::Red));
    // What the call printed is on the program's screen.
    Term().Send(kAltF5);
    ASSERT_TRUE(Term().WaitForText("Printed by show")) << Term().ScreenText();
    Term().Send(" ");
    ASSERT_TRUE(Term().WaitForText(" debug.asm "));
    EXPECT_EQ(ide_.Quit(), 0);
    EXPECT_TRUE(Term().WaitFor([&] { return Machines().empty(); }));
}

TEST_F(IdeDebugE2eTest, RunToCursorThenTheProgramReadsAKeyTypedWhileItRuns) {
    // F4 on the call's line starts the program and runs it there.
    for (int i = 0; i < 5; ++i) Term().Send(kDown);
    Term().Send(kF4);
    ASSERT_TRUE(WaitForStopAt("call show")) << Term().ScreenText();
    Term().Send(kCtrlF9);
    // The program waits for its key: typed now, it reaches the program,
    // which ends with the key as its exit code ('A' is 65).
    Term().Send("A");
    ASSERT_TRUE(Term().WaitForText("The program ended with exit code")) << Term().ScreenText();
    EXPECT_TRUE(Term().WaitForText("65."));
    Term().Send("\r");
    EXPECT_TRUE(Term().WaitFor([&] { return Machines().empty(); }));
    EXPECT_FALSE(LineHasBackground("mov ah, 0", Hue::Cyan));
    EXPECT_EQ(ide_.Quit(), 0);
}

TEST_F(IdeDebugE2eTest, EditingTheSourceOffersAReset) {
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("mov ax, 1"));
    Term().Send("x");
    ASSERT_TRUE(Term().WaitForText("The source has changed."));
    ASSERT_TRUE(Term().WaitForText("Reset the program?"));
    Term().Send("y");
    EXPECT_TRUE(Term().WaitFor([&] { return Machines().empty(); }));
    EXPECT_TRUE(Term().WaitForText("x    mov ax, 1"));
}

TEST_F(IdeDebugE2eTest, TheMachineEndsWithTheIde) {
    Term().Send(kF7);
    ASSERT_TRUE(WaitForStopAt("mov ax, 1"));
    const std::vector<pid_t> machines = Machines();
    ASSERT_EQ(machines.size(), 1u);
    Term().Signal(SIGTERM);
    EXPECT_EQ(Term().WaitForExitCode(), 128 + SIGTERM);
    // The terminal's program has gone, so the wait is a plain one.
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = !harness::ProcessAlive(machines.front());
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace e2e
