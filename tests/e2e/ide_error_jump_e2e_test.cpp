// The assemble, fix loop: an error in the open file, the error window, the jump.

#include <gtest/gtest.h>

#include <fstream>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

TEST(IdeErrorJumpE2eTest, AltF9ListsTheErrorAndEnterGoesToItsLine) {
    if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    std::ofstream(ide.WorkDir() / "bad.asm", std::ios::binary) << "org 100h\nmov ax, 1\nmov ax, nowhere\nret\n";
    ide.Term().Send("\x1bOR");
    ASSERT_TRUE(ide.Term().WaitForText("Open file"));
    ide.Term().Send("bad.asm\r");
    ASSERT_TRUE(ide.Term().WaitForText(" bad.asm "));
    ide.Term().Send("\x1b[20;3~"); // Alt+F9
    ASSERT_TRUE(ide.Term().WaitForText("Error information"));
    ASSERT_TRUE(ide.Term().WaitForText("bad.asm:3: error:"));
    // The source window keeps the focus; F6 goes to the error window.
    ide.Term().Send("\x1b[17~");
    ide.Term().Send("\x1b[5;5~"); // Ctrl+PgUp: the first line
    ide.Term().Send("\r");
    // The source window comes forward with the caret on line 3, column 1.
    ASSERT_TRUE(ide.Term().WaitForText("3:1"));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(std::filesystem::exists(ide.ProgramDir() / "NASM.BAT"));
    EXPECT_TRUE(std::filesystem::exists(ide.ProgramDir() / "NASM.LOG"));
}

} // namespace
} // namespace e2e
