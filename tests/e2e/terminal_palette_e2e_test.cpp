// The terminal back end sets the terminal's sixteen colours to the VGA ones
// where the terminal tells and takes its palette, draws with the short
// codes then, and gives the terminal's own colours back however it ends.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <csignal>
#include <ostream>
#include <string>

#include "support/probe_driver.hpp"
#include "term/terminal_colors.hpp"

namespace e2e {
namespace {

using Palette = std::array<term::Rgb, 16>;

// Reads the sixteen base colours out of a virtual terminal's current palette, index by index.
Palette PaletteOf(const VirtualTerminal& screen) {
    Palette palette;
    for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = screen.PaletteColor(i);
    return palette;
}

// What a terminal shows before any program changes it.
Palette DefaultPalette() { return PaletteOf(VirtualTerminal(80, 25)); }

// The colours the back end is expected to set: for each index i, the VGA colour that
// term::AnsiColorIndex maps i to.
Palette VgaPalette() {
    Palette palette;
    for (uint8_t i = 0; i < 16; ++i) palette[i] = term::VgaColor(term::AnsiColorIndex(i));
    return palette;
}

// Starts the probe with the virtual terminal emulating the given palette behaviour. As in the
// other probe tests, a failed start leaves a null pointer for the caller to assert on.
std::unique_ptr<ProbeDriver> StartProbe(PaletteEmulation emulation) {
    PtyOptions options;
    options.palette = emulation;
    std::string error;
    auto probe = ProbeDriver::Start(KESTREL_TERM_PROBE, options, &error);
    EXPECT_TRUE(probe) << error;
    return probe;
}

TEST(TerminalPaletteTest, VgaColoursInShortCodesWhereTheTerminalTakesThem) {
    // If the default colours were already the VGA ones, every palette comparison below would pass
    // without the back end doing anything.
    ASSERT_NE(DefaultPalette(), VgaPalette()) << "the fixture needs a terminal whose colours differ";
    auto probe = StartProbe(PaletteEmulation::Full);
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    EXPECT_EQ(PaletteOf(terminal.Screen()), VgaPalette());
    // The title row: a PC attribute shown in exact colours from the first sixteen.
    const Cell title = terminal.CellAt(0, 0);
    // Because the terminal took the palette, the title uses an index below 16. No 256-colour
    // foreground or background code (38;5; or 48;5;) may appear anywhere in the output.
    EXPECT_GE(title.foreground.index, 0);
    EXPECT_LT(title.foreground.index, 16);
    EXPECT_LT(title.background.index, 16);
    EXPECT_EQ(terminal.Output().find("38;5;"), std::string::npos) << terminal.Output();
    EXPECT_EQ(terminal.Output().find("48;5;"), std::string::npos);
    EXPECT_TRUE(terminal.Screen().Contains("depth=256")) << "the depth stays for pictures";
}

TEST(TerminalPaletteTest, ATerminalThatKeepsItsColoursGetsTheLongCodes) {
    // With AnswerOnly the terminal answers the palette query but keeps its own colours. The back
    // end must then fall back to 256-colour codes, so the title's index is 16 or above.
    auto probe = StartProbe(PaletteEmulation::AnswerOnly);
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    EXPECT_EQ(PaletteOf(terminal.Screen()), DefaultPalette());
    EXPECT_NE(terminal.Output().find("38;5;"), std::string::npos);
    EXPECT_GE(terminal.CellAt(0, 0).foreground.index, 16);
    // The first key after start must still come through as its own event, showing that the
    // terminal's answer was not read as typed input.
    EXPECT_EQ(probe->Send("\x03"), "K 2E03 0004") << "no answer was taken for a key";
}

TEST(TerminalPaletteTest, OwnColoursWhileSuspendedAndVgaAgainAfter) {
    auto probe = StartProbe(PaletteEmulation::Full);
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    // The count is taken before suspending, so the two events that follow Enter are the only ones
    // that can meet the wait before the VGA palette is checked again.
    const int before = probe->EventCount();
    terminal.Send("\x1b[23;3~"); // Alt+F11: suspend until a line is typed
    ASSERT_TRUE(terminal.WaitForText("SUSPENDED: press Enter")) << terminal.ScreenText();
    EXPECT_EQ(PaletteOf(terminal.Screen()), DefaultPalette());
    terminal.Send("\r");
    ASSERT_TRUE(probe->WaitForEventCount(before + 2));
    EXPECT_EQ(PaletteOf(terminal.Screen()), VgaPalette());
}

// How a palette test ends the probe. When keys is non-empty the keys are typed, and signal is only
// the signal the exit is expected to carry, as in the Abort row.
struct Ending {
    const char* name;
    const char* keys; // typed, or empty to send the signal
    int signal;       // 0: a normal exit

    friend void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.name; }
};

class TerminalPaletteEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalPaletteEnding, GivesTheTerminalItsOwnColoursBack) {
    const Ending& ending = GetParam();
    auto probe = StartProbe(PaletteEmulation::Full);
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    ASSERT_EQ(PaletteOf(terminal.Screen()), VgaPalette());
    if (ending.keys[0] != '\0')
        terminal.Send(ending.keys);
    else
        terminal.Signal(ending.signal);
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    // A zero signal expects a normal exit; any other value must be the signal that ended the
    // process.
    if (ending.signal == 0) {
        EXPECT_TRUE(WIFEXITED(*status));
    } else {
        ASSERT_TRUE(WIFSIGNALED(*status));
        EXPECT_EQ(WTERMSIG(*status), ending.signal);
    }
    // Whatever the ending, the terminal must be left with its default colours and its modes
    // restored.
    EXPECT_EQ(PaletteOf(terminal.Screen()), DefaultPalette());
    EXPECT_TRUE(terminal.TerminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalPaletteEnding,
                         ::testing::Values(Ending{"Quit", "\x1d", 0}, Ending{"Sigterm", "", SIGTERM},
                                           Ending{"Sighup", "", SIGHUP}, Ending{"Abort", "\x1b[24;5~", SIGABRT},
                                           Ending{"Crash", "", SIGSEGV}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
