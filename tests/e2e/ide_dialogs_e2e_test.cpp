// The option dialogs driven through the real terminal, by keys and by mouse.

#include <gtest/gtest.h>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

// Encodes a left-button press ("M") and its release ("m") in the SGR mouse format, using 1-based
// coordinates made from 0-based screen cells. For example, MouseClick(39, 0) gives
// "\x1b[<0;40;1M\x1b[<0;40;1m".
std::string MouseClick(int column, int row) {
    const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

TEST(IdeDialogsE2eTest, AssemblerOptionsEditedAndConfirmedByKeys) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1bo"); // Alt+O
    ASSERT_TRUE(ide.Term().WaitForText("Environment..."));
    // 'a' picks the Assembler item from the Options menu that is open.
    ide.Term().Send("a");
    ASSERT_TRUE(ide.Term().WaitForText("Assembler Options"));
    ide.Term().Send("\x1bs"); // Alt+S: the SYS format
    // Tab moves focus to the next group in the dialog, and space toggles the focused item; Enter
    // then confirms the dialog.
    ide.Term().Send("\t");
    ide.Term().Send(" "); // clears "Too few macro parameters"
    ide.Term().Send("\r");
    // The test waits for the dialog to close before quitting, so the confirmed values are what the
    // settings file gets.
    ASSERT_TRUE(
        ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("Assembler Options") == std::string::npos; }));
    EXPECT_EQ(ide.Quit(), 0);
    // The settings file is read only after the quit, when it has been written.
    const std::string ini = ide.ReadFile(ide.ProgramDir() / "KESTREL.INI");
    EXPECT_NE(ini.find("OUTPUT_FORMAT=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("NASM_WARNING=2\r\n"), std::string::npos) << ini;
}

TEST(IdeDialogsE2eTest, EnvironmentOptionsEditedAndConfirmedByMouse) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send(MouseClick(39, 0)); // "Options" on the menu bar
    ASSERT_TRUE(ide.Term().WaitForText("Environment..."));
    // Every click is at a fixed 0-based cell, so these coordinates follow the menu's and the
    // dialog's layout; the "43/50 lines" text marks the dialog as open and, once gone, as closed.
    ide.Term().Send(MouseClick(42, 4)); // its third item
    ASSERT_TRUE(ide.Term().WaitForText("43/50 lines"));
    ide.Term().Send(MouseClick(30, 8));  // "43/50 lines"
    ide.Term().Send(MouseClick(30, 11)); // "Create backup files" off
    ide.Term().Send(MouseClick(27, 18)); // OK
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("43/50 lines") == std::string::npos; }));
    EXPECT_EQ(ide.Quit(), 0);
    const std::string ini = ide.ReadFile(ide.ProgramDir() / "KESTREL.INI");
    EXPECT_NE(ini.find("SCREEN_MODE=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("EDITOR_OPTIONS=2\r\n"), std::string::npos) << ini;
}

TEST(IdeDialogsE2eTest, HelpInADialogSaysTheHelpFileIsMissingAndReturns) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1bo");
    ASSERT_TRUE(ide.Term().WaitForText("Directories..."));
    ide.Term().Send("d");
    ASSERT_TRUE(ide.Term().WaitForText("Directories"));
    ide.Term().Send("\x1bOP"); // F1
    // F1 inside the dialog shows this message box; Enter closes it and returns focus to the
    // dialog.
    ASSERT_TRUE(ide.Term().WaitForText("Could not open help file."));
    ide.Term().Send("\r");
    ASSERT_TRUE(ide.Term().WaitFor(
        [&] { return ide.Term().ScreenText().find("Could not open help file.") == std::string::npos; }));
    // Escape closes the Directories dialog so that the quit starts from the desktop.
    ide.Term().Send("\x1b");
    EXPECT_EQ(ide.Quit(), 0);
}

} // namespace
} // namespace e2e
