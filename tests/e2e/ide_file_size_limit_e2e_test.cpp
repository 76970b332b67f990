// A save that runs into the process's file-size limit (ulimit -f) is a write
// error like a full disk: the program says so and goes on.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

TEST(IdeFileSizeLimitE2eTest, ASavePastTheLimitIsReportedAndTheSessionGoesOn) {
    IdeSession::Options options;
    options.fileSizeLimit = 16 * 1024;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    {
        std::ofstream big(ide.WorkDir() / "big.asm", std::ios::binary);
        for (int line = 0; line < 1000; ++line) big << "    nop                 ; filler\n";
    }
    ide.Term().Send("\x1bOR"); // F3
    ASSERT_TRUE(ide.Term().WaitForText("Open file"));
    ide.Term().Send("big.asm\r");
    ASSERT_TRUE(ide.Term().WaitForText(" big.asm "));
    ide.Term().Send("x");
    ide.Term().Send("\x1bOQ"); // F2
    ASSERT_TRUE(ide.Term().WaitForText("Error writing file")) << ide.Term().ScreenText();
    EXPECT_TRUE(ide.Term().Running());

    ide.Term().Send("\r");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return !ide.Term().Screen().Contains("Error writing file"); }));
    ide.Term().Send("\x1bx"); // Alt+X
    ASSERT_TRUE(ide.Term().WaitForText("has been modified. Save?"));
    ide.Term().Send("n");
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

} // namespace
} // namespace e2e
