// Editing a file through the real terminal: open, edit, save, close, reopen.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

TEST(IdeEditorE2eTest, OpenEditSaveCloseAndReopen) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    std::ofstream(ide.WorkDir() / "prog.asm", std::ios::binary) << "org 100h\nret\n";

    ide.Term().Send("\x1bOR"); // F3
    ASSERT_TRUE(ide.Term().WaitForText("Open file"));
    ide.Term().Send("prog.asm\r");
    ASSERT_TRUE(ide.Term().WaitForText(" prog.asm "));
    EXPECT_TRUE(ide.Term().WaitForText("org 100h"));

    ide.Term().Send("\x1b[F"); // End
    ide.Term().Send("   ; edited");
    ASSERT_TRUE(ide.Term().WaitForText("; edited"));
    ide.Term().Send("\x1bOQ"); // F2
    ASSERT_TRUE(ide.Term().WaitFor(
        [&] { return ide.ReadFile(ide.WorkDir() / "prog.asm").find("; edited") != std::string::npos; }));
    // A Linux file stays a Linux file; the backup holds the old text.
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "prog.asm"), "org 100h   ; edited\nret\n");
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "prog.BAK"), "org 100h\nret\n");

    ide.Term().Send("\x1b[1;3R"); // Alt+F3 closes without a question: nothing is modified
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find(" prog.asm ") == std::string::npos; }));

    ide.Term().Send("\x1b"
                    "f"); // Alt+F, Reopen, the first entry
    ASSERT_TRUE(ide.Term().WaitForText("Reopen"));
    ide.Term().Send("r");
    ASSERT_TRUE(ide.Term().WaitForText("prog.asm"));
    ide.Term().Send("1");
    ASSERT_TRUE(ide.Term().WaitForText("org 100h   ; edited"));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

TEST(IdeEditorE2eTest, QuittingWithAModifiedWindowAsks) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b"
                    "f");
    ASSERT_TRUE(ide.Term().WaitForText("Reopen"));
    ide.Term().Send("nb"); // New > Blank file
    ASSERT_TRUE(ide.Term().WaitForText("Untitled"));
    ide.Term().Send("mov ax, bx");
    ASSERT_TRUE(ide.Term().WaitForText("mov ax, bx"));
    ide.Term().Send("\x1bx"); // Alt+X
    // The question about the unsaved text: answer No and the program ends.
    ASSERT_TRUE(ide.Term().WaitForText("Save untitled file?"));
    ide.Term().Send("n");
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

TEST(IdeEditorE2eTest, ControlLettersThatShareBytesWithEditingKeysAreTheEditorsKeys) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b"
                    "f");
    ASSERT_TRUE(ide.Term().WaitForText("Reopen"));
    ide.Term().Send("nb");
    ASSERT_TRUE(ide.Term().WaitForText("Untitled"));
    ide.Term().Send("mov ax, bxq");
    ASSERT_TRUE(ide.Term().WaitForText("mov ax, bxq"));
    ide.Term().Send("\x08"); // Ctrl+H deletes one character
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("bxq") == std::string::npos; }));
    EXPECT_NE(ide.Term().ScreenText().find("mov ax, bx"), std::string::npos);
    ide.Term().Send("\x11\x08"); // Ctrl+Q H deletes to the line's start
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("mov ax") == std::string::npos; }));
    ide.Term().Send("\nl"); // Ctrl+J L asks for a line number
    ASSERT_TRUE(ide.Term().WaitForText("Go to line number"));
    ide.Term().Send("\x1b");
    ASSERT_TRUE(
        ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("Go to line number") == std::string::npos; }));
    ide.Term().Send("\x1bx");
    ASSERT_TRUE(ide.Term().WaitForText("Save untitled file?"));
    ide.Term().Send("n");
    ASSERT_TRUE(ide.Term().WaitForExit().has_value());
}

// What a terminal sends for a paste once the program has asked for
// bracketed paste: the text between two markers, line ends as CR.
std::string BracketedPaste(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

TEST(IdeEditorE2eTest, APasteGoesInAsPastedAndATooLongOneIsRefusedWhole) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    std::ofstream(ide.WorkDir() / "p.asm", std::ios::binary) << "org 100h\n";
    ide.Term().Send("\x1bOR"); // F3
    ASSERT_TRUE(ide.Term().WaitForText("Open file"));
    ide.Term().Send("p.asm\r");
    ASSERT_TRUE(ide.Term().WaitForText("org 100h"));
    ide.Term().Send("\x1b[6;5~"); // Ctrl+PgDn: the end of the text
    // Typed, these lines would stack up the auto-indent and turn the tab into blanks.
    ide.Term().Send(BracketedPaste("    mov ax, 1\r    int 21h\r\tret"));
    ASSERT_TRUE(ide.Term().WaitForText("int 21h"));
    ide.Term().Send("\x1bOQ"); // F2
    ASSERT_TRUE(
        ide.Term().WaitFor([&] { return ide.ReadFile(ide.WorkDir() / "p.asm").find("ret") != std::string::npos; }));
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "p.asm"), "org 100h\n    mov ax, 1\n    int 21h\n\tret");

    // A pasted line longer than a line may be: the message, and nothing of the
    // paste; the keys after the message's own go to the text again.
    ide.Term().Send(BracketedPaste("; first\r" + std::string(300, 'a') + "\r; last"));
    ASSERT_TRUE(ide.Term().WaitForText("Line too long."));
    ide.Term().Send("\r");
    ASSERT_TRUE(
        ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("Line too long.") == std::string::npos; }));
    ide.Term().Send(" ; ok");
    ASSERT_TRUE(ide.Term().WaitForText("ret ; ok"));
    ide.Term().Send("\x1bOQ");
    ASSERT_TRUE(
        ide.Term().WaitFor([&] { return ide.ReadFile(ide.WorkDir() / "p.asm").find("; ok") != std::string::npos; }));
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "p.asm"), "org 100h\n    mov ax, 1\n    int 21h\n\tret ; ok");
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

} // namespace
} // namespace e2e
