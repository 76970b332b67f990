#include "sys/key_wait.hpp"

#include "unit/sys/spawn_terminal_session.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct KeyCase {
    const char* name;
    const char* typed;
};

class KeyWaitTest : public ::testing::TestWithParam<KeyCase> {};

// One key is consumed whole, escape sequence included, and the terminal's
// mode is as before.
TEST_P(KeyWaitTest, TakesOneKeyWholeAndRestoresTheMode) {
    const testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    const int result = session.Run(
        [] {
            termios before{};
            ::tcgetattr(0, &before);
            WaitForKeyPress();
            termios after{};
            ::tcgetattr(0, &after);
            pollfd input{0, POLLIN, 0};
            const bool leftOver = ::poll(&input, 1, 0) > 0;
            if (leftOver) return 1;
            return before.c_lflag == after.c_lflag ? 0 : 2;
        },
        [&](pid_t child) {
            session.WaitForSingleKeyMode(child);
            session.Type(GetParam().typed);
        });
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWaitTest,
                         ::testing::Values(KeyCase{"Letter", "x"}, KeyCase{"Enter", "\r"},
                                           KeyCase{"CursorUp", "\x1b[A"}, KeyCase{"ShiftF9", "\x1b[20;2~"},
                                           // With the terminal's signals off, Ctrl+C is just a key.
                                           KeyCase{"CtrlC", "\x03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyWaitTest, AnEndRequestEndsTheWaitWithoutTakingAKey) {
    const testing::TerminalSession session;
    ASSERT_TRUE(session.Valid());
    session.Type("x\n"); // a whole line: readable in line mode too
    const int result = session.Run([] {
        int fds[2];
        if (::pipe(fds) != 0 || ::write(fds[1], "x", 1) != 1) return 1;
        WaitForKeyPress(fds[0]);
        // The key typed before is still there for whoever reads next.
        pollfd input{0, POLLIN, 0};
        return ::poll(&input, 1, 0) > 0 ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
}

TEST(KeyWaitTest, AnswersAtOnceWithoutATerminal) {
    // The tests themselves may run without a controlling terminal; a child
    // without one (a new session that opened none) must not wait.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setsid();
        WaitForKeyPress();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
}

} // namespace
} // namespace kestrel
