// Assembling keeps the IDE's screen: the alternate screen is never left
// between the key and the error window, a notice shows while the assembler
// runs, and Ctrl+C stops it. Running a program still hands the terminal over.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// What leaving the alternate screen writes.
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// An assembler that says it started and then never ends by itself.
constexpr const char* kEndlessAssembler = "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\nexec sleep 1000\n";

class IdeAssembleQuietE2eTest : public ::testing::Test {
protected:
    // The output since a mark, to look for what was written in between.
    static std::string_view Since(IdeSession& ide, std::size_t mark) {
        return std::string_view(ide.Term().Output()).substr(mark);
    }
};

TEST_F(IdeAssembleQuietE2eTest, AltF9KeepsTheScreenAndTheErrorLeadsToItsLine) {
    if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
    IdeSession::Options options;
    options.workFiles = {{"bad.asm", "org 100h\nmov ax, 1\nmov ax, nowhere\nret\n"}};
    options.arguments = {"bad.asm"};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText(" bad.asm "));
    const std::size_t mark = ide.Term().Output().size();
    ide.Term().Send("\x1b[20;3~"); // Alt+F9
    ASSERT_TRUE(ide.Term().WaitForText("bad.asm:3: error:"));
    EXPECT_EQ(Since(ide, mark).find(kLeaveAlternateScreen), std::string_view::npos);
    EXPECT_TRUE(ide.Term().Screen().AltScreen());
    ide.Term().Send("\x1b[17~");  // F6: the error window
    ide.Term().Send("\x1b[5;5~"); // Ctrl+PgUp: the first line
    ide.Term().Send("\r");
    ASSERT_TRUE(ide.Term().WaitForText("3:1"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeAssembleQuietE2eTest, CtrlF9StillHandsTheTerminalToTheProgram) {
    if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
    if (!fs::exists(BuiltProgramDir() / "kestrel-dos")) GTEST_SKIP() << "kestrel-dos is not built";
    IdeSession::Options options;
    options.workFiles = {
        {"hello.asm", "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\nret\nmsg db 'Hello there', 13, 10, '$'\n"}};
    options.arguments = {"hello.asm"};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText(" hello.asm "));
    const std::size_t mark = ide.Term().Output().size();
    ide.Term().Send("\x1b[20;5~"); // Ctrl+F9
    ASSERT_TRUE(ide.Term().WaitForText("Press any key to continue..."));
    EXPECT_TRUE(ide.Term().WaitForText("Hello there"));
    EXPECT_TRUE(ide.Term().TerminalRestored());
    // Left once, for the program; not before, for the assembler.
    const std::string_view since = Since(ide, mark);
    const auto left = since.find(kLeaveAlternateScreen);
    ASSERT_NE(left, std::string_view::npos);
    EXPECT_EQ(since.find(kLeaveAlternateScreen, left + 1), std::string_view::npos);
    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_TRUE(ide.Term().WaitForText(" hello.asm "));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeAssembleQuietE2eTest, CtrlCStopsAnAssemblyThatDoesNotEndAndKeysTypedMeanwhileAreKept) {
    IdeSession::Options options;
    options.programFiles = {{"nasm", kEndlessAssembler}};
    options.workFiles = {{"slow.asm", "org 100h\nret\n"}};
    options.arguments = {"slow.asm"};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    fs::permissions(ide.ProgramDir() / "nasm", fs::perms::owner_all);
    ASSERT_TRUE(ide.Term().WaitForText(" slow.asm "));
    const std::size_t mark = ide.Term().Output().size();
    ide.Term().Send("\x1b[20;3~"); // Alt+F9
    ASSERT_TRUE(ide.Term().WaitFor([&] { return fs::exists(ide.ProgramDir() / "started"); }));
    ASSERT_TRUE(ide.Term().WaitForText("Assembling slow.asm"));
    // Keys typed before the stop key are read with it, during the assembly,
    // and still reach the source window afterwards.
    ide.Term().Send("xyz\x03");
    ASSERT_TRUE(ide.Term().WaitForText("The assembly was stopped."));
    EXPECT_TRUE(ide.Term().WaitForText("xyzorg 100h"));
    EXPECT_TRUE(ide.Term().WaitForText("Error information"));
    EXPECT_EQ(ide.Term().ScreenText().find("Assembling slow.asm"), std::string::npos);
    EXPECT_EQ(Since(ide, mark).find(kLeaveAlternateScreen), std::string_view::npos);
    ide.Term().Send("\x1bx"); // Alt+X, dropping the typed keys
    ASSERT_TRUE(ide.Term().WaitForText("has been modified. Save?"));
    ide.Term().Send("n");
    EXPECT_EQ(ide.Term().WaitForExitCode(), 0);
}

} // namespace
} // namespace e2e
