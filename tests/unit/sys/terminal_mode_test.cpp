// The one raw mode of the terminal.

#include <gtest/gtest.h>

#include <unistd.h>

#include "sys/terminal_mode.hpp"

namespace kestrel {
namespace {

// Cooked settings with VMIN 0 and VTIME 5, both differing from the raw values, so a copy left
// unchanged fails the checks.
termios ShellSettings() {
    termios normal{};
    normal.c_iflag = ICRNL | IXON | BRKINT;
    normal.c_oflag = OPOST | ONLCR;
    normal.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    normal.c_cc[VMIN] = 0;
    normal.c_cc[VTIME] = 5;
    return normal;
}

TEST(TerminalModeTest, EveryKeyReachesTheProgramOneByOne) {
    const termios raw = RawTerminalSettings(ShellSettings(), TerminalOutput::Raw);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | BRKINT), 0u);
    // A raw read returns as soon as one byte is there, with no timer.
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
}

TEST(TerminalModeTest, ProcessedOutputStaysAsTheShellHadIt) {
    const termios raw = RawTerminalSettings(ShellSettings(), TerminalOutput::Processed);
    // Processed output keeps the output flags unchanged, so newlines still become CR LF.
    EXPECT_EQ(raw.c_oflag, static_cast<tcflag_t>(OPOST | ONLCR));
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

TEST(TerminalModeTest, NoTerminalNoChange) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        // A pipe is no terminal, so the mode never becomes active and nothing is changed.
        const RawTerminalMode mode(fds[0]);
        EXPECT_FALSE(mode.Active());
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace kestrel
