// F1 and the Help menu as a user meets them: which file and topic the one
// modeless help window shows, and how it is reused, switched and closed.

#include <gtest/gtest.h>

#include <fstream>

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "editor/source_window.hpp"
#include "shell/error_information.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/help/help_files.hpp"
#include "ui/help/help_ui.hpp"

namespace kestrel::test {
namespace {

// The name is appended as plain text, so the comparison relies on ProgramDir ending with a
// separator.
std::string InProgramDir(UiHarness& ui, const char* name) { return ui.App().ProgramDir + name; }

// With no window open, F1 asks for context 0 in KESTREL.HLP.
TEST(ContextHelpTest, F1OnTheEmptyDesktopShowsContextZeroOfKestrelHlp) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        ASSERT_TRUE(ui.App().HelpWindowOpen);
        EXPECT_EQ(ui.App().HelpFileName, InProgramDir(ui, "KESTREL.HLP"));
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(0));
        EXPECT_TRUE(ui.ScreenContains(TopicTitle(0)));
        EXPECT_TRUE(ui.ScreenContains(" Help "));
        // The help window's own status line.
        EXPECT_NE(ui.Row(24).find("F1 Using help"), std::string::npos) << ui.Row(24);
        EXPECT_NE(ui.Row(24).find("Shift+F1 Contents"), std::string::npos);
        EXPECT_NE(ui.Row(24).find("Esc Close"), std::string::npos);
        EXPECT_EQ(ui.App().HelpWindow->HelpCtx, hcHelpWindow);
    });
    ui.Run();
}

TEST(ContextHelpTest, F1InASourceWindowShowsItsTopic) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] { ui.App().OpenEditor(""); });
    ui.Then([&] { ui.Press(tv::kbF1); });
    // The topic follows the focused window's help context, here hcSourceWindow.
    ui.Then([&] { EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcSourceWindow)); });
    ui.Run();
}

TEST(ContextHelpTest, F1InTheErrorWindowShowsItsTopic) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    // A one-line NASM.LOG in the program directory gives ShowErrorInformation an error to list, so
    // its window opens and takes the focus.
    std::ofstream(ui.ProgramDir() / "NASM.LOG", std::ios::binary) << "a.asm:1: error: first\r\n";
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] { EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcErrorInformation)); });
    ui.Run();
}

TEST(ContextHelpTest, F1WithAMenuOpenClosesItAndFollowsTheFocusedWindow) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] { ui.App().OpenEditor(""); });
    ui.Then([&] { ui.Press(tv::kbAltS); });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains("Go to line number..."));
        // F1 with the Search menu open closes the menu first. The topic then comes from the
        // focused source window, not from the menu.
        ui.Press(tv::kbF1);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Go to line number..."));
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcSourceWindow));
    });
    ui.Run();
}

TEST(ContextHelpTest, F1FromASourceWindowRetargetsTheOpenHelpWindow) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    THelpTextWindow* first = nullptr;
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        first = ui.App().HelpWindow;
        ASSERT_NE(first, nullptr);
        ui.App().OpenEditor("");
    });
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        // The second request reuses the same window object instead of adding another, and selects
        // it in front of the editor.
        EXPECT_EQ(ui.App().HelpWindow, first);
        EXPECT_EQ(HelpWindowsOnDesktop(), 1);
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcSourceWindow));
        // Brought in front of the source window, so the new topic is seen.
        EXPECT_NE(first->State & tv::sfSelected, 0);
        EXPECT_TRUE(ui.ScreenContains(TopicTitle(hcSourceWindow)));
    });
    ui.Run();
}

TEST(ContextHelpTest, IntegerOpcodesSwitchesTheWindowToTheTopOf8086Hlp) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    THelpTextWindow* first = nullptr;
    ui.Then([&] { ui.App().OpenEditor(""); });
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        first = ui.App().HelpWindow;
        ASSERT_NE(first, nullptr);
        // PgDn scrolls the help text, so the checks after the switch show that the position is
        // reset.
        ui.Press(tv::kbPgDn); // the window's scroll bar takes it
    });
    ui.Then([&] {
        ASSERT_GT(HelpViewer(ui)->Delta.y, 0);
        // Alt+H opens the Help menu, and 'i' picks Integer opcodes in the next step.
        ui.Press(tv::kbAltH);
    });
    ui.Then([&] { ui.Press('i'); });
    ui.Then([&] {
        EXPECT_EQ(ui.App().HelpWindow, first);
        EXPECT_EQ(HelpWindowsOnDesktop(), 1);
        EXPECT_EQ(ui.App().HelpFileName, InProgramDir(ui, "8086HELP.HLP"));
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcIntegerOpcodes));
        // Switching files resets the scroll to the top and selects the first cross-reference.
        EXPECT_EQ(HelpViewer(ui)->Delta, (tv::TPoint{0, 0}));
        EXPECT_EQ(HelpViewer(ui)->SelectedRef, 1);
    });
    ui.Run();
}

struct MenuHelpCase {
    const char* name;
    uint16_t command;
    const char* file;
    uint16_t context;
};

class HelpMenuTest : public ::testing::TestWithParam<MenuHelpCase> {};

TEST_P(HelpMenuTest, TheCommandShowsItsFileAndTopic) {
    const MenuHelpCase& c = GetParam();
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    // The command is posted as an event, so it passes through the application's event handling
    // just as a menu choice would.
    ui.Then([&] { ui.App().PutEvent(tv::TEvent::Command(c.command)); });
    ui.Then([&] {
        EXPECT_EQ(ui.App().HelpFileName, InProgramDir(ui, c.file));
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(c.context));
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpMenuTest,
    ::testing::Values(MenuHelpCase{"Contents", cmHelpContents, "KESTREL.HLP", hcHelpContents},
                      MenuHelpCase{"UsingHelp", cmUsingHelp, "KESTREL.HLP", hcUsingHelp},
                      MenuHelpCase{"IntegerOpcodes", cmIntegerOpcodes, "8086HELP.HLP", hcIntegerOpcodes},
                      MenuHelpCase{"FloatOpcodes", cmFloatOpcodes, "8087HELP.HLP", hcFloatOpcodes}),
    [](const ::testing::TestParamInfo<MenuHelpCase>& info) { return std::string(info.param.name); });

TEST(ContextHelpTest, KeysOfTheHelpWindowAskForUsingHelpAndTheContents) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] { ui.Press(tv::kbF1); });
    // The second F1 lands in the help window itself, which asks for hcUsingHelp. Shift+F1 then
    // asks for hcHelpContents.
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcUsingHelp));
        ui.Press(tv::kbShiftF1);
    });
    ui.Then([&] { EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcHelpContents)); });
    ui.Run();
}

TEST(ContextHelpTest, WithoutKestrelHlpF1SaysSoAndOpensNothing) {
    UiHarness ui;
    // No help file was written, so the request fails with a message box and no window is created.
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Could not open help file.")) << ui.Screen().ScreenText();
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.App().HelpWindowOpen);
        EXPECT_EQ(HelpWindowsOnDesktop(), 0);
    });
    ui.Run();
}

TEST(ContextHelpTest, AMissingFileLeavesTheWindowWithItsFileAndTopic) {
    UiHarness ui;
    WriteKestrelHelp(ui.ProgramDir()); // no opcode files
    ui.Then([&] { ui.Press(tv::kbF1); });
    // Only KESTREL.HLP exists, so opening 8087HELP.HLP fails.
    ui.Then([&] { ui.App().PutEvent(tv::TEvent::Command(cmFloatOpcodes)); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Could not open help file.")) << ui.Screen().ScreenText();
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Could not open help file."));
        EXPECT_TRUE(ui.App().HelpWindowOpen);
        // After the failure the window keeps its file and topic, and it still answers later
        // requests such as cmHelpContents.
        EXPECT_EQ(ui.App().HelpFileName, InProgramDir(ui, "KESTREL.HLP"));
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(0));
        ui.App().PutEvent(tv::TEvent::Command(cmHelpContents));
    });
    ui.Then([&] { EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(hcHelpContents)); });
    ui.Run();
}

TEST(ContextHelpTest, EscClosesTheWindowAndTheNextRequestMakesANewOne) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        ASSERT_TRUE(ui.App().HelpWindowOpen);
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.App().HelpWindowOpen);
        // Closing clears the application's pointer as well as the flag, so the next F1 builds a
        // fresh window.
        EXPECT_EQ(ui.App().HelpWindow, nullptr);
        EXPECT_EQ(HelpWindowsOnDesktop(), 0);
        EXPECT_FALSE(ui.ScreenContains(TopicTitle(0)));
        ui.Press(tv::kbF1);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.App().HelpWindowOpen);
        EXPECT_EQ(HelpWindowsOnDesktop(), 1);
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(0));
    });
    ui.Run();
}

TEST(ContextHelpTest, ADialogsModalHelpLeavesTheOpenHelpWindowAlone) {
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    THelpTextWindow* first = nullptr;
    ui.Then([&] { ui.Press(tv::kbF1); });
    ui.Then([&] {
        first = ui.App().HelpWindow;
        ASSERT_NE(first, nullptr);
        ui.App().PutEvent(tv::TEvent::Command(cmAssemblerOptions));
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(" Assembler Options "));
        // F1 inside the modal Assembler Options dialog shows hcOutputFormat in a help view of its
        // own. The first Esc closes that view and the second closes the dialog.
        ui.Press(tv::kbF1);
    });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(TopicTitle(hcOutputFormat)));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains(TopicTitle(hcOutputFormat)));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains(" Assembler Options "));
        EXPECT_TRUE(ui.App().HelpWindowOpen);
        EXPECT_EQ(ui.App().HelpWindow, first);
        EXPECT_EQ(HelpWindowsOnDesktop(), 1);
        // The modeless window is the same object and still shows topic 0.
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), TopicTitle(0));
    });
    ui.Run();
}

struct OpcodeCase {
    const char* name;
    const char* line;
    int caretColumn;
    const char* file;
    const char* title;
};

class OpcodeHelpTest : public ::testing::TestWithParam<OpcodeCase> {};

TEST_P(OpcodeHelpTest, CtrlF1ShowsTheTopicOfTheWordAtTheCaret) {
    const OpcodeCase& c = GetParam();
    UiHarness ui;
    WriteAllHelp(ui.ProgramDir());
    ui.Then([&] {
        TSourceWindow* window = ui.App().OpenEditor("");
        ASSERT_NE(window, nullptr);
        ui.Type(c.line);
        ui.Press(tv::kbHome);
        // Home puts the caret at column 0, and caretColumn presses of Right then place it.
        for (int i = 0; i < c.caretColumn; ++i) ui.Press(tv::kbRight);
        ui.Press(tv::kbCtrlF1);
    });
    ui.Then([&] {
        EXPECT_EQ(ui.App().HelpFileName, InProgramDir(ui, c.file));
        EXPECT_EQ(ShownTitle(HelpViewer(ui)), c.title);
    });
    // The typed line leaves the untitled window modified, so quitting answers one save question.
    QuitWithoutSaving(ui, 1);
    ui.Run();
}

// Worked: in "        mov ax, bx", column 9 is inside "mov", which covers columns 8 to 10. In
// "mov", column 3 is just past the word and still picks it. "FLD" leads to 8087HELP.HLP. The words
// "again" and "foo", which are not instructions, and a line with no word at the caret each open a
// file at a context that has no topic text.
INSTANTIATE_TEST_SUITE_P(
    Opcodes, OpcodeHelpTest,
    ::testing::Values(OpcodeCase{"Mov", "        mov ax, bx", 9, "8086HELP.HLP", "MOV: Move data"},
                      OpcodeCase{"MovCaretAfter", "mov", 3, "8086HELP.HLP", "MOV: Move data"},
                      OpcodeCase{"Fld", "  FLD st1", 3, "8087HELP.HLP", "FLD: Load real"},
                      OpcodeCase{"NotAnInstruction", "again: jmp again", 2, "8086HELP.HLP", "Help on context 1640."},
                      OpcodeCase{"NotAnInstructionWithF", "foo db 1", 0, "8087HELP.HLP", "Help on context 1650."},
                      OpcodeCase{"NoWord", "   ;", 1, "8086HELP.HLP", "Help on context 1640."}),
    [](const ::testing::TestParamInfo<OpcodeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
