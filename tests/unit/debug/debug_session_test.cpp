// The debugger's session against the real DOS machine: a program assembled
// with its listing, stopped before its first instruction, stepped, stepped
// over, run to a line and to a breakpoint, given a key, and ended; and its
// screen, shown while it runs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assemble/listing_map.hpp"
#include "debug/debug_session.hpp"
#include "sys/file_descriptor.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;
namespace reg = i386_register;

// The machine is given this long for anything; a passing test never waits it.
constexpr auto kPatience = 10s;

// The trailing numbers are the source lines that Line() looks up in the listing, so adding or
// removing a line shifts every test's expectations. twice leaves CX as CX*2+1. Function 9 prints
// msg up to '$', function 1 waits for a key, and 4Ch ends the program with AL as its status.
constexpr std::string_view kProgram = "org 100h\n"          // 1
                                      "start:\n"            // 2
                                      "    mov ax, 1234h\n" // 3
                                      "    mov bx, 5678h\n" // 4
                                      "    call twice\n"    // 5
                                      "    mov dx, msg\n"   // 6
                                      "    mov ah, 9\n"     // 7
                                      "    int 21h\n"       // 8
                                      "    mov ah, 1\n"     // 9
                                      "    int 21h\n"       // 10
                                      "    mov ah, 4Ch\n"   // 11
                                      "    int 21h\n"       // 12
                                      "twice:\n"            // 13
                                      "    add cx, cx\n"    // 14
                                      "    inc cx\n"        // 15
                                      "    ret\n"           // 16
                                      "msg db \"Hi$\"\n";   // 17

class DebugSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, and TearDown then has no session to end.
        if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is not installed";
        dir_ = std::filesystem::temp_directory_path() / ("debug_session_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The session is destroyed first, before the directory holding its program and listing is
        // removed.
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Assembles the source with its listing and starts it under the debugger.
    void Start(std::string_view source) {
        std::ofstream(dir_ / "prog.asm") << source;
        // -f bin produces a flat .COM image, and -l writes the listing that ListingMap reads to
        // map source lines to addresses.
        const std::string command = "cd '" + dir_.string() + "' && nasm -f bin -l prog.lst -o prog.com prog.asm";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::stringstream listing;
        listing << std::ifstream(dir_ / "prog.lst").rdbuf();
        map_ = ListingMap::Read(listing.str());
        // The machine is the kestrel-dos program in KESTREL_PROGRAM_DIR, started on prog.com with
        // no further arguments.
        DebugLaunch launch{std::string(KESTREL_PROGRAM_DIR) + "/kestrel-dos", (dir_ / "prog.com").string(), {}};
        std::string error;
        session_ = DebugSession::Start(launch, error);
        ASSERT_TRUE(session_) << error;
    }
    uint32_t Line(int line) const {
        // A line such as a label produces no code and so has no address. The test then fails, but
        // 0 is returned so the caller can go on.
        const auto address = map_.AddressOf({"", line});
        EXPECT_TRUE(address) << "line " << line << " has no code";
        return address.value_or(0);
    }
    // Waits for the program to stop or end.
    void AwaitStop() { ASSERT_TRUE(session_->Poll(kPatience)) << session_->Messages(); }
    // Polls until the screen's row shows `text`; false when it never did.
    bool AwaitRow(int row, std::string_view text) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        // Each Poll waits up to 100ms and lets new frames arrive before the row is compared again.
        while (RowText(row) != text) {
            if (std::chrono::steady_clock::now() >= end) return false;
            session_->Poll(100ms);
        }
        return true;
    }
    // The characters of a row of the machine's screen, without the blanks
    // at its end.
    std::string RowText(int row) const {
        std::string text;
        for (int column = 0; column < ScreenFrame::kColumns; ++column) {
            // Each screen cell takes two bytes with the character first, so row 1, column 3 starts
            // at byte (kColumns + 3) * 2.
            const auto cell = static_cast<std::size_t>(row * ScreenFrame::kColumns + column) * 2;
            text += static_cast<char>(session_->Screen().cells[cell]);
        }
        // For a row of nothing but blanks, find_last_not_of gives npos, and npos + 1 wraps to 0,
        // so the result is an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    uint32_t Word(unsigned number) const { return session_->Registers().word[number]; }

    std::filesystem::path dir_;
    ListingMap map_;
    std::unique_ptr<DebugSession> session_;
};

TEST_F(DebugSessionTest, StopsBeforeTheFirstInstructionAndSteps) {
    ASSERT_NO_FATAL_FAILURE(Start(kProgram));
    EXPECT_EQ(session_->State(), DebugState::Stopped);
    EXPECT_EQ(session_->ProgramOffset(), Line(3));
    ASSERT_TRUE(session_->StepInto());
    EXPECT_EQ(session_->State(), DebugState::Running);
    AwaitStop();
    EXPECT_EQ(session_->State(), DebugState::Stopped);
    EXPECT_EQ(session_->ProgramOffset(), Line(4));
    EXPECT_EQ(Word(reg::kEax) & 0xFFFF, 0x1234u);
    // Previous holds the registers from before the last step, so AX there lacks the value just
    // loaded.
    EXPECT_NE(session_->Previous().word[reg::kEax] & 0xFFFF, 0x1234u) << "the step before kept what changed";
    ASSERT_TRUE(session_->StepInto());
    AwaitStop();
    EXPECT_EQ(session_->ProgramOffset(), Line(5));
    ASSERT_TRUE(session_->StepInto());
    AwaitStop();
    EXPECT_EQ(session_->ProgramOffset(), Line(14)) << "a step goes into the call";
}

TEST_F(DebugSessionTest, StepOverRunsTheCallAndRunToStopsAtALine) {
    ASSERT_NO_FATAL_FAILURE(Start(kProgram));
    // RunTo stops at the call without single-stepping the two moves before it.
    ASSERT_TRUE(session_->RunTo(Line(5)));
    AwaitStop();
    ASSERT_EQ(session_->ProgramOffset(), Line(5));
    const uint32_t cx = Word(reg::kEcx) & 0xFFFF;
    ASSERT_TRUE(session_->StepOver());
    AwaitStop();
    EXPECT_EQ(session_->ProgramOffset(), Line(6));
    // This mirrors add cx, cx and inc cx, with the 16-bit wrap applied to the result.
    EXPECT_EQ(Word(reg::kEcx) & 0xFFFF, (cx * 2 + 1) & 0xFFFF) << "the call ran";
    ASSERT_TRUE(session_->StepOver()); // mov dx
    AwaitStop();
    ASSERT_TRUE(session_->StepOver()); // mov ah
    AwaitStop();
    ASSERT_TRUE(session_->StepOver()); // int 21h, printing
    AwaitStop();
    EXPECT_EQ(session_->ProgramOffset(), Line(9));
    // The machine's screen is in its memory: "Hi" at the top left.
    const auto screen = session_->ReadMemory(0xB8000, 4);
    ASSERT_TRUE(screen);
    // Screen bytes alternate between character and attribute, so 'H' is at 0 and 'i' at 2.
    EXPECT_EQ((*screen)[0], 'H');
    EXPECT_EQ((*screen)[2], 'i');
}

TEST_F(DebugSessionTest, AKeyReachesTheProgramAndItsExitEndsTheSession) {
    ASSERT_NO_FATAL_FAILURE(Start(kProgram));
    ASSERT_TRUE(session_->Continue());
    // Continue runs the program to its wait for a key. The byte written to KeysFd is that key, and
    // function 1 returns it in AL before the exit.
    ASSERT_TRUE(WriteAll(session_->KeysFd(), "x"));
    AwaitStop();
    EXPECT_EQ(session_->State(), DebugState::Ended);
    EXPECT_EQ(session_->ExitStatus(), 'x') << "AL holds the key at the exit";
}

TEST_F(DebugSessionTest, BreakpointsStopEveryRunUntilCleared) {
    ASSERT_NO_FATAL_FAILURE(Start("org 100h\n"
                                  "again:\n"
                                  "    inc ax\n"       // 3
                                  "    jmp again\n")); // 4
    ASSERT_TRUE(session_->SetBreakpoint(Line(4)));
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(session_->Continue());
        AwaitStop();
        EXPECT_EQ(session_->ProgramOffset(), Line(4));
        EXPECT_EQ(Word(reg::kEax) & 0xFFFF, static_cast<uint32_t>(round));
    }
    // Memory never shows the breakpoint's byte.
    const auto code = session_->ReadMemory(session_->ProgramSegment() * 16 + Line(4), 1);
    ASSERT_TRUE(code);
    // 0xEB is the short jmp that nasm assembles for jmp again, so the byte read back is the
    // program's own.
    EXPECT_EQ((*code)[0], 0xEB);
    ASSERT_TRUE(session_->ClearBreakpoint(Line(4)));
    ASSERT_TRUE(session_->Continue());
    // Poll returning false within 100ms means no stop came, so the cleared breakpoint no longer
    // holds the loop.
    EXPECT_FALSE(session_->Poll(100ms)) << "runs on";
    ASSERT_TRUE(session_->Interrupt());
    AwaitStop();
    ASSERT_TRUE(session_->LastStop());
    // Interrupt stops the running loop, and the stop it caused is reported with kInterrupt.
    EXPECT_EQ(session_->LastStop()->value, stop_signal::kInterrupt);
    session_->End();
    EXPECT_EQ(session_->State(), DebugState::Ended);
}

// Without the fixture this runs even when nasm is missing. Start fails and fills the error text.
TEST(DebugSessionStartTest, AMissingMachineSaysWhy) {
    std::string error;
    EXPECT_FALSE(DebugSession::Start({"/nonexistent/kestrel-dos", "/nonexistent/prog.com", {}}, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DebugSessionTest, TheScreenShowsWhileTheProgramWaitsAndAfterItsEnd) {
    ASSERT_NO_FATAL_FAILURE(Start("org 100h\n"
                                  "    mov dx, prompt\n"
                                  "    mov ah, 9\n"
                                  "    int 21h\n"
                                  "    xor ah, ah\n" // waits for a key
                                  "    int 16h\n"
                                  "    mov dx, bye\n"
                                  "    mov ah, 9\n"
                                  "    int 21h\n"
                                  "    mov ax, 4C00h\n"
                                  "    int 21h\n"
                                  "prompt db \"Press a key$\"\n"
                                  "bye db 13, 10, \"Bye$\"\n"));
    // No frame has arrived before the program first runs.
    EXPECT_EQ(session_->ScreenVersion(), 0u);
    ASSERT_TRUE(session_->Continue());
    ASSERT_TRUE(AwaitRow(0, "Press a key")) << "the prompt shows while the program runs";
    EXPECT_EQ(session_->State(), DebugState::Running);
    // The cursor stands just after the 11 characters of "Press a key".
    EXPECT_EQ(session_->Screen().cursorColumn, 11);
    const uint64_t version = session_->ScreenVersion();
    EXPECT_GT(version, 0u);
    // While the program waits in int 16h, Poll reports no stop and no new frame is counted.
    EXPECT_FALSE(session_->Poll(50ms)) << "nothing changes while it waits";
    EXPECT_EQ(session_->ScreenVersion(), version) << "no new frame without a change";
    // A key in the terminal's bytes lets it go on to its end.
    ASSERT_TRUE(WriteAll(session_->KeysFd(), "\r"));
    AwaitStop();
    EXPECT_EQ(session_->State(), DebugState::Ended);
    EXPECT_EQ(RowText(0), "Press a key");
    // The 13, 10 before "Bye" moved the cursor to the start of row 1.
    EXPECT_EQ(RowText(1), "Bye") << "the last frame came before the end";
    EXPECT_EQ(session_->Screen().cursorRow, 1);
    EXPECT_GT(session_->ScreenVersion(), version);
}

TEST_F(DebugSessionTest, AStopBringsItsScreenAndPollingWhileStoppedChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(kProgram));
    ASSERT_TRUE(session_->RunTo(Line(9)));
    AwaitStop();
    ASSERT_EQ(session_->State(), DebugState::Stopped);
    EXPECT_EQ(RowText(0), "Hi") << "the stop's frame came with it";
    const uint64_t version = session_->ScreenVersion();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(session_->Poll(10ms));
    EXPECT_EQ(session_->State(), DebugState::Stopped);
    EXPECT_EQ(session_->ScreenVersion(), version);
    // The cursor stands just after the two characters of "Hi".
    EXPECT_EQ(session_->Screen().cursorColumn, 2);
}

} // namespace
} // namespace kestrel
