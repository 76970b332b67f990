// A program that only polls the keyboard makes the machine wait for input
// (sleeping, at the real terminal) instead of spinning, and still gets its
// key; a program that works between its polls never waits.

#include "dos/bios/scan_codes.hpp"
#include "dos/idle_polls.hpp"
#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

class DosIdlePollingTest : public DosProgramTest {};

struct PollCase {
    const char* name;
    const char* body; // loops until a key, then prints it
};

void PrintTo(const PollCase& c, std::ostream* out) { *out << c.name; }

const PollCase kPollCases[] = {
    {"BiosKeyAvailable", R"(
poll:
    mov ah, 01h
    int 16h
    jz poll
    mov ah, 00h
    int 16h
    mov dl, al
    mov ah, 02h
    int 21h
)"},
    {"BiosExtendedKeyAvailable", R"(
poll:
    mov ah, 11h
    int 16h
    jz poll
    mov ah, 10h
    int 16h
    mov dl, al
    mov ah, 02h
    int 21h
)"},
    {"DosInputStatus", R"(
poll:
    mov ah, 0Bh
    int 21h
    test al, al
    jz poll
    mov ah, 08h
    int 21h
    mov dl, al
    mov ah, 02h
    int 21h
)"},
    {"DosDirectConsoleInput", R"(
poll:
    mov ah, 06h
    mov dl, 0FFh
    int 21h
    jz poll
    mov dl, al
    mov ah, 02h
    int 21h
)"},
};

class PollingProgram : public DosIdlePollingTest, public testing::WithParamInterface<PollCase> {};

TEST_P(PollingProgram, WaitsForTheKeyInsteadOfSpinning) {
    console_.inputIsTerminal = true;
    // The key comes only once the machine has waited: a machine that spins
    // never gets it, and the run times out.
    console_.keysAfterWaits = 3;
    console_.keys.push_back(KeyForCharacter('k'));
    const ProgramExit exit = RunBody(GetParam().body);
    EXPECT_EQ(exit.kind, ExitKind::Normal);
    EXPECT_EQ(console_.standardOutput, "k");
    EXPECT_GE(console_.waitsForInput, 3);
}

INSTANTIATE_TEST_SUITE_P(Polls, PollingProgram, testing::ValuesIn(kPollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosIdlePollingTest, ProgramThatPrintsBetweenPollsNeverWaits) {
    console_.inputIsTerminal = true;
    RunBody(R"(
    mov cx, 200
again:
    mov ah, 01h
    int 16h
    mov ah, 0Bh
    int 21h
    mov dl, '.'
    mov ah, 02h
    int 21h
    loop again
)");
    EXPECT_EQ(console_.standardOutput, std::string(200, '.'));
    EXPECT_EQ(console_.waitsForInput, 0);
}

TEST_F(DosIdlePollingTest, ProgramThatWorksBetweenPollsNeverWaits) {
    console_.inputIsTerminal = true;
    // A long computation between polls, as a game's frame: the program is
    // busy, not waiting.
    RunBody(R"(
    mov si, 64
again:
    mov ah, 01h
    int 16h
    mov cx, 5000
work:
    loop work
    dec si
    jnz again
)");
    EXPECT_EQ(console_.waitsForInput, 0);
}

TEST_F(DosIdlePollingTest, FewPollsInARowDoNotWait) {
    console_.inputIsTerminal = true;
    // One empty poll fewer than the threshold, each run ended by output.
    const std::string polls = std::to_string(IdlePolls::kEmptyPollsBeforeSleep - 1);
    RunBody("%define POLLS " + polls + R"(
    mov si, 20
again:
    mov cx, POLLS
poll:
    mov ah, 01h
    int 16h
    loop poll
    mov dl, '.'
    mov ah, 02h
    int 21h
    dec si
    jnz again
)");
    EXPECT_EQ(console_.waitsForInput, 0);
}

} // namespace
} // namespace kestrel::dos::test
