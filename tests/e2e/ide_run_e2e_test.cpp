// Ctrl+F9: assemble and run the program in the built-in DOS machine, on the
// same terminal, and come back to the IDE.

#include <gtest/gtest.h>

#include <fstream>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

// Each test is skipped unless nasm is on PATH and kestrel-dos sits in the built program directory,
// since Ctrl+F9 needs both.
class IdeRunE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        if (!std::filesystem::exists(BuiltProgramDir() / "kestrel-dos")) GTEST_SKIP() << "kestrel-dos is not built";
    }
    // Opens a source written into the working directory, through F3.
    void Open(IdeSession& ide, const std::string& name, const std::string& text) {
        std::ofstream(ide.WorkDir() / name, std::ios::binary) << text;
        ide.Term().Send("\x1bOR");
        ASSERT_TRUE(ide.Term().WaitForText("Open file"));
        ide.Term().Send(name + "\r");
        ASSERT_TRUE(ide.Term().WaitForText(" " + name + " "));
    }
};

TEST_F(IdeRunE2eTest, CtrlF9RunsTheProgramThenWaitsForAKey) {
    IdeSession::Options options;
    // The INI uses CR LF, and the two spaces between the parameters must survive into the command
    // tail that the program prints.
    options.iniText = "[ASSEMBLER]\r\nRUN_PARAMS=one  two\r\n";
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // The program prints its message with INT 21h function 9, then echoes each byte of the command
    // tail, whose length is at offset 80h and text from 81h, through function 2.
    Open(ide, "hello.asm",
         "org 100h\n"
         "mov ah, 9\nmov dx, msg\nint 21h\n"
         "mov cl, [80h]\nmov ch, 0\nmov si, 81h\n"
         "next: jcxz done\nmov dl, [si]\nmov ah, 2\nint 21h\ninc si\ndec cx\njmp next\n"
         "done: mov ax, 4C00h\nint 21h\n"
         "msg db 'Hello from DOS', 13, 10, '$'\n");
    ide.Term().Send("\x1b[20;5~"); // Ctrl+F9
    ASSERT_TRUE(ide.Term().WaitForText("Hello from DOS"));
    EXPECT_TRUE(ide.Term().WaitForText(" one  two")); // the command tail
    ASSERT_TRUE(ide.Term().WaitForText("Press any key to continue..."));
    EXPECT_TRUE(ide.Term().TerminalRestored());
    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_TRUE(ide.Term().WaitForText(" hello.asm "));
    // Running also leaves the assembled hello.COM in the working directory.
    EXPECT_TRUE(std::filesystem::exists(ide.WorkDir() / "hello.COM"));
    EXPECT_EQ(ide.Quit(), 0);
}

// The program's text ends without CR LF, so the wait message would share its line unless the IDE
// starts a new one.
TEST_F(IdeRunE2eTest, TheWaitMessageStartsALineOfItsOwn) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    Open(ide, "nolf.asm", "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\nret\nmsg db 'no line end$'\n");
    ide.Term().Send("\x1b[20;5~");
    ASSERT_TRUE(ide.Term().WaitForText("Press any key to continue..."));
    const std::string screen = ide.Term().ScreenText();
    const size_t message = screen.find("Press any key");
    // The message must sit right after the previous newline, or at offset 0 if there is none.
    const size_t lineStart = screen.rfind('\n', message);
    EXPECT_EQ(message, lineStart == std::string::npos ? 0 : lineStart + 1) << screen;
    EXPECT_NE(screen.find("no line end"), std::string::npos);
    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeRunE2eTest, ARunawayProgramIsEndedFromTheKeyboard) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    Open(ide, "loop.asm", "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\ncli\njmp $\nmsg db 'loo', 'ping$'\n");
    ide.Term().Send("\x1b[20;5~");
    // Once the program is in its loop, the stop key twice. The message is
    // split in the source so that only the running program shows it whole.
    ASSERT_TRUE(ide.Term().WaitForText("looping"));
    // Sent only after the whole message shows, so the program is already inside its interrupts-off
    // loop when it is stopped.
    ide.Term().Send("\x1c");
    ide.Term().Send("\x1c");
    ASSERT_TRUE(ide.Term().WaitForText("Press any key to continue..."));
    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_TRUE(ide.Term().WaitForText(" loop.asm "));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

// A label alone on a line draws an assembler warning, and a warning alone must keep the program
// from running.
TEST_F(IdeRunE2eTest, ASourceWithAWarningRunsNothing) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    Open(ide, "warn.asm", "org 100h\nlabel_alone\nmov ah, 9\nret\n");
    ide.Term().Send("\x1b[20;5~");
    ASSERT_TRUE(ide.Term().WaitForText("Error information"));
    EXPECT_TRUE(ide.Term().WaitForText("warning"));
    // No wait prompt anywhere on the screen means nothing was run.
    EXPECT_EQ(ide.Term().ScreenText().find("Press any key"), std::string::npos);
    EXPECT_EQ(ide.Quit(), 0);
}

} // namespace
} // namespace e2e
