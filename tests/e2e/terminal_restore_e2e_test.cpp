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
    auto probe = ProbeDriver::Start(KESTREL_TERM_PROBE, {}, &error);
    EXPECT_TRUE(probe) << error;
    return probe;
}

TEST(TerminalRestoreTest, FullScreenModeWhileRunning) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    const auto& screen = probe->Terminal().Screen();
    EXPECT_TRUE(screen.AltScreen());
    EXPECT_NE(screen.MouseMode(), 0);
    EXPECT_FALSE(probe->Terminal().TerminalRestored());
}

TEST(TerminalRestoreTest, AfterNormalExit) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    terminal.Send("\x1d"); // Ctrl+]
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(terminal.TerminalRestored());
    EXPECT_TRUE(terminal.Screen().Contains("PROBE BYE")) << terminal.ScreenText();
}

TEST(TerminalRestoreTest, WhileSuspendedAndAfterResume) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    const int before = probe->EventCount();
    terminal.Send("\x1b[23;3~"); // Alt+F11: suspend until a line is typed
    ASSERT_TRUE(terminal.WaitForText("SUSPENDED: press Enter")) << terminal.ScreenText();
    EXPECT_TRUE(terminal.TerminalRestored());

    terminal.Send("\r");
    ASSERT_TRUE(probe->WaitForEventCount(before + 2));
    EXPECT_EQ(probe->LastEvent(), "RESUMED");
    EXPECT_TRUE(terminal.Screen().AltScreen());
    EXPECT_NE(terminal.Screen().MouseMode(), 0);
    // Raw mode is back: Ctrl+C is a key again.
    EXPECT_EQ(probe->Send("\x03"), "K 2E03 0004");
}

TEST(TerminalRestoreTest, WhileSuspendedTheInterruptKeysAreLeftToWhoeverReads) {
    // Suspended, the terminal is in line mode and its interrupt keys raise
    // signals; they are meant for the child program, not a request to end.
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    const int before = probe->EventCount();
    terminal.Send("\x1b[23;3~"); // Alt+F11: suspend until a line is typed
    ASSERT_TRUE(terminal.WaitForText("SUSPENDED: press Enter")) << terminal.ScreenText();
    terminal.Send("\x03"); // Ctrl+C: SIGINT
    terminal.Send("\x1c"); // Ctrl+\: SIGQUIT
    terminal.Send("\r");
    ASSERT_TRUE(probe->WaitForEventCount(before + 2));
    EXPECT_EQ(probe->LastEvent(), "RESUMED");
    EXPECT_TRUE(terminal.Running());
    EXPECT_EQ(probe->Send("\x03"), "K 2E03 0004"); // a plain key again
}

// Every signal that asks the program to end from outside: the terminal's
// interrupt keys are plain keys in raw mode, so SIGINT and SIGQUIT can only
// come from a kill.
class TerminalRestoreAfterStopSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminalRestoreAfterStopSignal, EndsInItsOwnTimeByThatSignal) {
    const int signal = GetParam();
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    terminal.Signal(signal);
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), signal);
    EXPECT_TRUE(terminal.TerminalRestored());
    EXPECT_TRUE(terminal.LineMode());
    // The request came as an input, so the program ended in its own time.
    EXPECT_TRUE(terminal.Screen().Contains("PROBE STOPPED BY SIGNAL " + std::to_string(signal)))
        << terminal.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(StopSignals, TerminalRestoreAfterStopSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(TerminalRestoreTest, ASecondSigtermEndsAProgramThatTakesNoEvents) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    // Ctrl+F11: the probe shows the key, then sleeps.
    ASSERT_EQ(probe->Send("\x1b[23;5~"), "K 8900 0004");
    terminal.Signal(SIGTERM);
    EXPECT_FALSE(terminal.WaitForExit(std::chrono::milliseconds(300)));
    terminal.Signal(SIGTERM);
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_TRUE(terminal.TerminalRestored());
}

TEST(TerminalRestoreTest, AfterAbort) {
    auto probe = StartProbe();
    ASSERT_TRUE(probe);
    auto& terminal = probe->Terminal();
    terminal.Send("\x1b[24;5~"); // Ctrl+F12: abort()
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGABRT);
    EXPECT_TRUE(terminal.TerminalRestored());
    EXPECT_TRUE(terminal.Screen().Contains("PROBE CAUGHT SIGNAL 06")) << terminal.ScreenText();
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
    auto& terminal = probe->Terminal();
    terminal.Signal(SIGTSTP);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.TerminalRestored(); }));
    // The program gives the terminal back first and stops itself after:
    // continuing it before it has stopped would be lost.
    ASSERT_TRUE(terminal.WaitFor([&] { return ProcessStopped(terminal.Pid()); }));
    const int before = probe->EventCount();
    terminal.Signal(SIGCONT);
    // Continued: full screen again, with a Resize so the application repaints.
    ASSERT_TRUE(probe->WaitForEventCount(before + 1));
    EXPECT_EQ(probe->LastEvent(), "R 80 25");
    EXPECT_TRUE(terminal.Screen().AltScreen());
}

} // namespace
} // namespace e2e
