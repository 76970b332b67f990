/*
 * Checks the help behaviour of the dialogs. Each case opens one dialog through a function given
 * the settings file path, asks for help by F1, Alt+H or a click on its Help button, and then reads
 * the screen in steps the harness runs in order. With no help file, the request shows an error box
 * and leaves the dialog up. With a help file written to the program directory, a help window runs
 * modally on the expected topic and ignores the application's help keys, and Esc goes back to the
 * dialog. A last test follows the focus through three controls of the assembler dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/help_contexts.hpp"
#include "dialogs/file_dialogs.hpp"
#include "editor/recovery/recovery_store.hpp"
#include "help/help_text_viewer.hpp"
#include "help/help_text_window.hpp"
#include "options/assembler_options_dialog.hpp"
#include "options/directories_dialog.hpp"
#include "options/environment_dialog.hpp"
#include "options/parameters_dialog.hpp"
#include "shell/about_box.hpp"
#include "shell/main_app.hpp"
#include "shell/recovery_offer.hpp"
#include "tv/app/desktop.hpp"
#include "tv/controls/button.hpp"
#include "tv/dialogs/file_dialog.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "ui/help/help_files.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

enum class Ask { F1, AltH, HelpButton };

// title is the frame text searched on screen to tell that the dialog is up; open receives the
// settings file path; context is the topic the help window must show.
struct HelpCase {
    const char* name;
    const char* title;
    std::function<void(const std::string& ini)> open;
    Ask ask;
    uint16_t context; // of the topic the help shows
};

std::ostream& operator<<(std::ostream& os, const HelpCase& c) { return os << c.name; }

// EnvironmentOptions takes two int references, so this adapter gives it zeroed locals and ignores
// them afterwards.
void OpenEnvironment(const std::string& ini) {
    int mode = 0;
    int options = 0;
    EnvironmentOptions(ini, mode, options);
}

// Ignores the settings path. fdHelpButton gives the dialog the Help button that the button cases
// click.
void OpenFileDialog(const std::string&) {
    ExecFileDialog("*.ASM", "Open file", "~N~ame", tv::fdOpenButton | tv::fdHelpButton, hlFileNames);
}

// The Help button of the dialog on top: the desktop's front view.
tv::TPoint HelpButtonOnScreen() {
    // The static cast assumes the desktop's front view is a group, which holds for the dialogs
    // these cases open.
    auto* dialog = static_cast<tv::TGroup*>(tv::TProgram::DeskTop->First());
    tv::TView* help = dialog->FirstThat([](tv::TView* v) {
        auto* button = dynamic_cast<tv::TButton*>(v);
        return button != nullptr && button->Command == tv::cmHelp;
    });
    // MakeGlobal turns a point 3 columns into the button into screen coordinates. Without a Help
    // button the answer is (-1, -1).
    return help != nullptr ? help->MakeGlobal({3, 0}) : tv::TPoint{-1, -1};
}

void AskForHelp(UiHarness& ui, Ask ask) {
    switch (ask) {
    case Ask::F1: ui.Press(tv::kbF1); break;
    case Ask::AltH: ui.Press(tv::kbAltH); break;
    // A mouse click at the button's screen position, rather than a posted command, so the button's
    // own event handling is exercised.
    case Ask::HelpButton: {
        const tv::TPoint at = HelpButtonOnScreen();
        ui.Click(at.x, at.y);
        break;
    }
    }
}

// The help window that runs modally, if one does.
THelpTextWindow* ModalHelpWindow() { return dynamic_cast<THelpTextWindow*>(tv::TGroup::TheTopView); }

std::string ModalTopicTitle() {
    THelpTextWindow* window = ModalHelpWindow();
    // Compared with TopicTitle in the tests below. The fallback text makes a failed comparison
    // show that no help window was up.
    return window != nullptr ? window->Viewer->CurrentTopic->LineText(1) : std::string("(no help window)");
}

class DialogHelpTest : public ::testing::TestWithParam<HelpCase> {
protected:
    // Clearing before and after each case keeps the history entries of one case out of the next.
    DialogHelpTest() { tv::ClearHistory(); }
    ~DialogHelpTest() override { tv::ClearHistory(); }
};

// No help file is written here, so the request fails with an error box. Enter dismisses the box,
// and the dialog stays until Esc.
TEST_P(DialogHelpTest, HelpSaysTheFileIsMissingAndTheDialogStays) {
    const HelpCase& c = GetParam();
    UiHarness ui;
    ui.Then([&] { c.open(ui.App().IniPath()); });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(c.title));
        AskForHelp(ui, c.ask);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Could not open help file.")) << ui.Screen().ScreenText();
        EXPECT_TRUE(ui.ScreenContains(" Error "));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Could not open help file."));
        EXPECT_TRUE(ui.ScreenContains(c.title));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains(c.title)); });
    ui.Run();
}

TEST_P(DialogHelpTest, HelpShowsTheTopicModallyAndEscReturnsToTheDialog) {
    const HelpCase& c = GetParam();
    UiHarness ui;
    // Written before the first step, so the help request finds the file in the program directory.
    WriteKestrelHelp(ui.ProgramDir());
    ui.Then([&] { c.open(ui.App().IniPath()); });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(c.title));
        AskForHelp(ui, c.ask);
    });
    ui.Then([&] {
        ASSERT_NE(ModalHelpWindow(), nullptr) << ui.Screen().ScreenText();
        EXPECT_EQ(ModalTopicTitle(), TopicTitle(c.context));
        EXPECT_TRUE(ui.ScreenContains(TopicTitle(c.context)));
        // The help window carries its own context, hcHelpWindow, not the context of the topic it
        // shows.
        EXPECT_EQ(ModalHelpWindow()->HelpCtx, hcHelpWindow);
        // The application's commands do not run while the window is modal.
        ui.Press(tv::kbF1);
        // Both keys are pressed while the window is modal. The next step checks that the topic is
        // unchanged and that HelpWindowOpen stays false.
        ui.Press(tv::kbShiftF1);
    });
    ui.Then([&] {
        EXPECT_EQ(ModalTopicTitle(), TopicTitle(c.context));
        EXPECT_FALSE(ui.App().HelpWindowOpen);
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        EXPECT_EQ(ModalHelpWindow(), nullptr);
        EXPECT_FALSE(ui.ScreenContains(TopicTitle(c.context)));
        EXPECT_TRUE(ui.ScreenContains(c.title));
        EXPECT_FALSE(ui.App().HelpWindowOpen);
        // The first Esc closed only the help window; this one closes the dialog, and the last step
        // checks that it is gone.
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains(c.title)); });
    ui.Run();
}

void OpenChangeDir(const std::string&) { ChangeDirectory(); }

// The start-up dialog, with one text an ended program left in the program directory.
void OpenRecovery(const std::string& ini) {
    // The program directory is the settings file's parent plus a trailing slash, so
    // dir/settings.ini gives dir/.
    const std::string programDir = std::filesystem::path(ini).parent_path().string() + "/";
    // Open answers an empty optional when the store can't be opened; in that case nothing is
    // written.
    if (std::optional<RecoveryStore> ended = RecoveryStore::Open(programDir))
        ended->Write(ended->NewSlot(), RecoveryRecord{"", "Untitled", 0, false, "text"});
    // With a record in a fresh slot there is something to offer, so the recovery dialog comes up.
    OfferRecoveryFiles(*MainApp());
}
void OpenAbout(const std::string&) { RunAboutBox(); }

// F1 and Alt+H answer the context of the focused control, which is the dialog's first control. A
// click on Help focuses the button and so answers the dialog's own context. The file dialog shows
// hcFileDialog all three ways.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogHelpTest,
    ::testing::Values(
        HelpCase{"AssemblerF1", " Assembler Options ", &AssemblerOptions, Ask::F1, hcOutputFormat},
        HelpCase{"AssemblerAltH", " Assembler Options ", &AssemblerOptions, Ask::AltH, hcOutputFormat},
        HelpCase{"AssemblerButton", " Assembler Options ", &AssemblerOptions, Ask::HelpButton, hcAssemblerDialog},
        HelpCase{"DirectoriesF1", " Directories ", &DirectoryOptions, Ask::F1, hcIncludeDirectory},
        HelpCase{"DirectoriesAltH", " Directories ", &DirectoryOptions, Ask::AltH, hcIncludeDirectory},
        HelpCase{"DirectoriesButton", " Directories ", &DirectoryOptions, Ask::HelpButton, hcDirectoriesDialog},
        HelpCase{"EnvironmentF1", " Environment Options ", &OpenEnvironment, Ask::F1, hcScreenSize},
        HelpCase{"EnvironmentAltH", " Environment Options ", &OpenEnvironment, Ask::AltH, hcScreenSize},
        HelpCase{"EnvironmentButton", " Environment Options ", &OpenEnvironment, Ask::HelpButton, hcEnvironmentDialog},
        HelpCase{"ParametersF1", " Program parameters ", &ProgramParameters, Ask::F1, hcParametersInput},
        HelpCase{"ParametersAltH", " Program parameters ", &ProgramParameters, Ask::AltH, hcParametersInput},
        HelpCase{"ParametersButton", " Program parameters ", &ProgramParameters, Ask::HelpButton, hcParametersDialog},
        HelpCase{"FileDialogF1", " Open file ", &OpenFileDialog, Ask::F1, hcFileDialog},
        HelpCase{"FileDialogAltH", " Open file ", &OpenFileDialog, Ask::AltH, hcFileDialog},
        HelpCase{"FileDialogButton", " Open file ", &OpenFileDialog, Ask::HelpButton, hcFileDialog},
        HelpCase{"ChangeDirF1", " Change Directory ", &OpenChangeDir, Ask::F1, hcChangeDirDialog},
        HelpCase{"ChangeDirButton", " Change Directory ", &OpenChangeDir, Ask::HelpButton, hcChangeDirDialog},
        HelpCase{"RecoveryF1", " Recover Unsaved Files ", &OpenRecovery, Ask::F1, hcRecoveryDialog},
        HelpCase{"RecoveryButton", " Recover Unsaved Files ", &OpenRecovery, Ask::HelpButton, hcRecoveryDialog},
        HelpCase{"AboutF1", " About ", &OpenAbout, Ask::F1, hcOKButton}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// Each help window is closed with Esc before the focus moves on, and the focus stays where it was,
// so the second Tab lands on OK.
TEST(DialogHelpContextTest, HelpIsForTheFocusedControlsContext) {
    UiHarness ui;
    WriteKestrelHelp(ui.ProgramDir());
    ui.Then([&] { AssemblerOptions(ui.App().IniPath()); });
    ui.Then([&] {
        ui.Press(tv::kbTab); // the warnings
        ui.Press(tv::kbF1);
    });
    ui.Then([&] {
        EXPECT_EQ(ModalTopicTitle(), TopicTitle(hcWarnings));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        ui.Press(tv::kbTab); // OK
        ui.Press(tv::kbAltH);
    });
    ui.Then([&] {
        EXPECT_EQ(ModalTopicTitle(), TopicTitle(hcOKButton));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        // A click focuses the Help button, whose context is the dialog's.
        const tv::TPoint at = HelpButtonOnScreen();
        ui.Click(at.x, at.y);
    });
    ui.Then([&] {
        EXPECT_EQ(ModalTopicTitle(), TopicTitle(hcAssemblerDialog));
        ui.Press(tv::kbEsc);
    });
    ui.Then([&] {
        // The help window is gone but the dialog is still up; this Esc closes the dialog.
        EXPECT_EQ(ModalHelpWindow(), nullptr);
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
