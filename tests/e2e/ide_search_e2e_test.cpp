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

    first.Term().send("\x1bOR"); // F3
    ASSERT_TRUE(first.Term().waitForText("Open file"));
    first.Term().send("regs.asm\r");
    ASSERT_TRUE(first.Term().waitForText("mov cx, 3"));

    first.Term().send("\x11"
                      "f"); // Ctrl+Q F: find
    ASSERT_TRUE(first.Term().waitForText("Text to find"));
    first.Term().send("bx\r");
    ASSERT_TRUE(first.Term().waitForText(" 2:7 ")) << first.Term().screenText(); // the caret after "bx"

    first.Term().send("\x11"
                      "a"); // Ctrl+Q A: replace
    ASSERT_TRUE(first.Term().waitForText("New text"));
    // Prompt on replace off (Alt+P), Replace all on (Alt+R): every one after the caret.
    first.Term().send("mov\tadd\x1bp\x1br\r");
    ASSERT_TRUE(first.Term().waitForText("add cx, 3")) << first.Term().screenText();

    // F2 saves only when no prompt or message is left open: replace-all ends silently.
    first.Term().send("\x1bOQ");
    const auto saved = [&] { return first.ReadFile(first.WorkDir() / "regs.asm"); };
    ASSERT_TRUE(first.Term().waitFor([&] { return saved().find("add cx") != std::string::npos; }));
    EXPECT_EQ(saved(), "mov ax, 1\nmov bx, 2\nadd cx, 3\nret\n");

    // A window still open at the end is not remembered: close it first.
    first.Term().send("\x1b[1;3R"); // Alt+F3
    ASSERT_TRUE(first.Term().waitFor([&] { return first.Term().screenText().find("regs.asm") == std::string::npos; }));
    EXPECT_EQ(first.Quit(), 0);

    IdeSession::Options again;
    again.reuseProgramDir = first.ProgramDir();
    again.reuseWorkDir = first.WorkDir();
    IdeSession second(again);
    ASSERT_TRUE(second.Started()) << second.StartError();
    second.Term().send("\x1b"
                       "f"); // Alt+F, Reopen, the first entry
    ASSERT_TRUE(second.Term().waitForText("Reopen"));
    second.Term().send("r");
    ASSERT_TRUE(second.Term().waitForText("regs.asm"));
    second.Term().send("1");
    ASSERT_TRUE(second.Term().waitForText("add cx, 3")) << second.Term().screenText();
    EXPECT_TRUE(second.Term().waitForText("mov bx, 2"));
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_TRUE(second.Term().terminalRestored());
}

} // namespace
} // namespace e2e
