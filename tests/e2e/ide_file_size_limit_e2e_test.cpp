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
    ide.Term().send("\x1bOR"); // F3
    ASSERT_TRUE(ide.Term().waitForText("Open file"));
    ide.Term().send("big.asm\r");
    ASSERT_TRUE(ide.Term().waitForText(" big.asm "));
    ide.Term().send("x");
    ide.Term().send("\x1bOQ"); // F2
    ASSERT_TRUE(ide.Term().waitForText("Error writing file")) << ide.Term().screenText();
    EXPECT_TRUE(ide.Term().running());

    ide.Term().send("\r");
    ASSERT_TRUE(ide.Term().waitFor([&] { return !ide.Term().screen().contains("Error writing file"); }));
    ide.Term().send("\x1bx"); // Alt+X
    ASSERT_TRUE(ide.Term().waitForText("has been modified. Save?"));
    ide.Term().send("n");
    const auto status = ide.Term().waitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(ide.Term().terminalRestored());
}

} // namespace
} // namespace e2e
