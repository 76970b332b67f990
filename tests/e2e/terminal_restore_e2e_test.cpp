// The terminal back end gives the terminal back: after a normal exit, while
// suspended for a child program, after SIGTERM and after a crash.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/wait.h>

#include <csignal>
#include <cstring>

#include "support/probe_driver.hpp"

namespace e2e {
namespace {

std::unique_ptr<ProbeDriver> StartProbe() {
    std::string error;
    auto probe = ProbeDriver::start(KESTREL_TERM_PROBE, {}, &error);
    EXPECT_TRUE(probe) << error;
    return probe;
}

TEST(TerminalRestoreTest, FullScreenModeWhileRunning) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    const auto& screen = probe->terminal().screen();
    EXPECT_TRUE(screen.altScreen());
    EXPECT_NE(screen.mouseMode(), 0);
    EXPECT_FALSE(probe->terminal().terminalRestored());
}

TEST(TerminalRestoreTest, AfterNormalExit) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    terminal.send("\x1d"); // Ctrl+]
    const auto status = terminal.waitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(terminal.terminalRestored());
    EXPECT_TRUE(terminal.screen().contains("PROBE BYE")) << terminal.screenText();
}

TEST(TerminalRestoreTest, WhileSuspendedAndAfterResume) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    const int before = probe->eventCount();
    terminal.send("\x1b[23;3~"); // Alt+F11: suspend until a line is typed
    ASSERT_TRUE(terminal.waitForText("SUSPENDED: press Enter")) << terminal.screenText();
    EXPECT_TRUE(terminal.terminalRestored());

    terminal.send("\r");
    ASSERT_TRUE(probe->waitForEventCount(before + 2));
    EXPECT_EQ(probe->lastEvent(), "RESUMED");
    EXPECT_TRUE(terminal.screen().altScreen());
    EXPECT_NE(terminal.screen().mouseMode(), 0);
    // Raw mode is back: Ctrl+C is a key again.
    EXPECT_EQ(probe->send("\x03"), "K 2E03 0004");
}

TEST(TerminalRestoreTest, WhileSuspendedTheInterruptKeysAreLeftToWhoeverReads) {
    // Suspended, the terminal is in line mode and its interrupt keys raise
    // signals; they are meant for the child program, not a request to end.
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    const int before = probe->eventCount();
    terminal.send("\x1b[23;3~"); // Alt+F11: suspend until a line is typed
    ASSERT_TRUE(terminal.waitForText("SUSPENDED: press Enter")) << terminal.screenText();
    terminal.send("\x03"); // Ctrl+C: SIGINT
    terminal.send("\x1c"); // Ctrl+\: SIGQUIT
    terminal.send("\r");
    ASSERT_TRUE(probe->waitForEventCount(before + 2));
    EXPECT_EQ(probe->lastEvent(), "RESUMED");
    EXPECT_TRUE(terminal.running());
    EXPECT_EQ(probe->send("\x03"), "K 2E03 0004"); // a plain key again
}

// Every signal that asks the program to end from outside: the terminal's
// interrupt keys are plain keys in raw mode, so SIGINT and SIGQUIT can only
// come from a kill.
class TerminalRestoreAfterStopSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminalRestoreAfterStopSignal, EndsInItsOwnTimeByThatSignal) {
    const int signal = GetParam();
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    terminal.signal(signal);
    const auto status = terminal.waitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), signal);
    EXPECT_TRUE(terminal.terminalRestored());
    EXPECT_TRUE(terminal.lineMode());
    // The request came as an input, so the program ended in its own time.
    EXPECT_TRUE(terminal.screen().contains("PROBE STOPPED BY SIGNAL " + std::to_string(signal)))
        << terminal.screenText();
}

INSTANTIATE_TEST_SUITE_P(StopSignals, TerminalRestoreAfterStopSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(TerminalRestoreTest, ASecondSigtermEndsAProgramThatTakesNoEvents) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    // Ctrl+F11: the probe shows the key, then sleeps.
    ASSERT_EQ(probe->send("\x1b[23;5~"), "K 8900 0004");
    terminal.signal(SIGTERM);
    EXPECT_FALSE(terminal.waitForExit(std::chrono::milliseconds(300)));
    terminal.signal(SIGTERM);
    const auto status = terminal.waitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_TRUE(terminal.terminalRestored());
}

TEST(TerminalRestoreTest, AfterAbort) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    terminal.send("\x1b[24;5~"); // Ctrl+F12: abort()
    const auto status = terminal.waitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGABRT);
    EXPECT_TRUE(terminal.terminalRestored());
    EXPECT_TRUE(terminal.screen().contains("PROBE CAUGHT SIGNAL 06")) << terminal.screenText();
}

// Whether the process is stopped (state T in /proc).
bool ProcessStopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

TEST(TerminalRestoreTest, StopAndContinue) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->terminal();
    terminal.signal(SIGTSTP);
    ASSERT_TRUE(terminal.waitFor([&] { return terminal.terminalRestored(); }));
    // The program gives the terminal back first and stops itself after:
    // continuing it before it has stopped would be lost.
    ASSERT_TRUE(terminal.waitFor([&] { return ProcessStopped(terminal.pid()); }));
    const int before = probe->eventCount();
    terminal.signal(SIGCONT);
    // Continued: full screen again, with a Resize so the application repaints.
    ASSERT_TRUE(probe->waitForEventCount(before + 1));
    EXPECT_EQ(probe->lastEvent(), "R 80 25");
    EXPECT_TRUE(terminal.screen().altScreen());
}

} // namespace
} // namespace e2e
