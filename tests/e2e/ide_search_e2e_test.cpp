// Search and replace through the real terminal, kept across a restart: find,
// replace all, save, close, quit, start again and reopen from the menu.

#include <gtest/gtest.h>

#include <fstream>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

TEST(IdeSearchE2eTest, ReplaceAllSaveQuitRestartAndReopen) {
    IdeSession first;
    ASSERT_TRUE(first.Started()) << first.StartError();
    std::ofstream(first.WorkDir() / "regs.asm", std::ios::binary) << "mov ax, 1\nmov bx, 2\nmov cx, 3\nret\n";

    first.Term().Send("\x1bOR"); // F3
    ASSERT_TRUE(first.Term().WaitForText("Open file"));
    first.Term().Send("regs.asm\r");
    ASSERT_TRUE(first.Term().WaitForText("mov cx, 3"));

    first.Term().Send("\x11"
                      "f"); // Ctrl+Q F: find
    ASSERT_TRUE(first.Term().WaitForText("Text to find"));
    first.Term().Send("bx\r");
    ASSERT_TRUE(first.Term().WaitForText(" 2:7 ")) << first.Term().ScreenText(); // the caret after "bx"

    first.Term().Send("\x11"
                      "a"); // Ctrl+Q A: replace
    ASSERT_TRUE(first.Term().WaitForText("New text"));
    // Prompt on replace off (Alt+P), Replace all on (Alt+R): every one after the caret.
    first.Term().Send("mov\tadd\x1bp\x1br\r");
    ASSERT_TRUE(first.Term().WaitForText("add cx, 3")) << first.Term().ScreenText();

    // F2 saves only when no prompt or message is left open: replace-all ends silently.
    first.Term().Send("\x1bOQ");
    const auto saved = [&] { return first.ReadFile(first.WorkDir() / "regs.asm"); };
    ASSERT_TRUE(first.Term().WaitFor([&] { return saved().find("add cx") != std::string::npos; }));
    EXPECT_EQ(saved(), "mov ax, 1\nmov bx, 2\nadd cx, 3\nret\n");

    // A window still open at the end is not remembered: close it first.
    first.Term().Send("\x1b[1;3R"); // Alt+F3
    ASSERT_TRUE(first.Term().WaitFor([&] { return first.Term().ScreenText().find("regs.asm") == std::string::npos; }));
    EXPECT_EQ(first.Quit(), 0);

    IdeSession::Options again;
    again.reuseProgramDir = first.ProgramDir();
    again.reuseWorkDir = first.WorkDir();
    IdeSession second(again);
    ASSERT_TRUE(second.Started()) << second.StartError();
    second.Term().Send("\x1b"
                       "f"); // Alt+F, Reopen, the first entry
    ASSERT_TRUE(second.Term().WaitForText("Reopen"));
    second.Term().Send("r");
    ASSERT_TRUE(second.Term().WaitForText("regs.asm"));
    second.Term().Send("1");
    ASSERT_TRUE(second.Term().WaitForText("add cx, 3")) << second.Term().ScreenText();
    EXPECT_TRUE(second.Term().WaitForText("mov bx, 2"));
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_TRUE(second.Term().TerminalRestored());
}

} // namespace
} // namespace e2e
