#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/file_dialogs.hpp"
#include "dialogs/help_dialog.hpp"
#include "options/assembler_options_dialog.hpp"
#include "options/directories_dialog.hpp"
#include "options/environment_dialog.hpp"
#include "options/parameters_dialog.hpp"
#include "shell/about_box.hpp"
#include "tv/app/desktop.hpp"
#include "tv/controls/button.hpp"
#include "tv/dialogs/file_dialog.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

enum class Ask { F1, AltH, HelpButton };

struct HelpCase {
    const char* name;
    const char* title;
    std::function<void(const std::string& ini)> open;
    Ask ask;
};

std::ostream& operator<<(std::ostream& os, const HelpCase& c) { return os << c.name; }

void OpenEnvironment(const std::string& ini) {
    int mode = 0;
    int options = 0;
    EnvironmentOptions(ini, mode, options);
}

void OpenFileDialog(const std::string&) {
    ExecFileDialog("*.ASM", "Open file", "~N~ame", tv::fdOpenButton | tv::fdHelpButton, hlFileNames);
}

// The Help button of the dialog on top: the desktop's front view.
tv::TPoint HelpButtonOnScreen() {
    auto* dialog = static_cast<tv::TGroup*>(tv::TProgram::DeskTop->First());
    tv::TView* help = dialog->FirstThat([](tv::TView* v) {
        auto* button = dynamic_cast<tv::TButton*>(v);
        return button != nullptr && button->Command == tv::cmHelp;
    });
    return help != nullptr ? help->MakeGlobal({3, 0}) : tv::TPoint{-1, -1};
}

class DialogHelpTest : public ::testing::TestWithParam<HelpCase> {
protected:
    DialogHelpTest() { tv::ClearHistory(); }
    ~DialogHelpTest() override { tv::ClearHistory(); }
};

TEST_P(DialogHelpTest, HelpSaysTheFileIsMissingAndTheDialogStays) {
    const HelpCase& c = GetParam();
    UiHarness ui;
    ui.Then([&] { c.open(ui.App().IniPath()); });
    ui.Then([&] {
        ASSERT_TRUE(ui.ScreenContains(c.title));
        switch (c.ask) {
        case Ask::F1: ui.Press(tv::kbF1); break;
        case Ask::AltH: ui.Press(tv::kbAltH); break;
        case Ask::HelpButton: {
            const tv::TPoint at = HelpButtonOnScreen();
            ui.Click(at.x, at.y);
            break;
        }
        }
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

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogHelpTest,
    ::testing::Values(HelpCase{"AssemblerF1", " Assembler Options ", &AssemblerOptions, Ask::F1},
                      HelpCase{"AssemblerAltH", " Assembler Options ", &AssemblerOptions, Ask::AltH},
                      HelpCase{"AssemblerButton", " Assembler Options ", &AssemblerOptions, Ask::HelpButton},
                      HelpCase{"DirectoriesF1", " Directories ", &DirectoryOptions, Ask::F1},
                      HelpCase{"DirectoriesAltH", " Directories ", &DirectoryOptions, Ask::AltH},
                      HelpCase{"DirectoriesButton", " Directories ", &DirectoryOptions, Ask::HelpButton},
                      HelpCase{"EnvironmentF1", " Environment Options ", &OpenEnvironment, Ask::F1},
                      HelpCase{"EnvironmentAltH", " Environment Options ", &OpenEnvironment, Ask::AltH},
                      HelpCase{"EnvironmentButton", " Environment Options ", &OpenEnvironment, Ask::HelpButton},
                      HelpCase{"ParametersF1", " Program parameters ", &ProgramParameters, Ask::F1},
                      HelpCase{"ParametersAltH", " Program parameters ", &ProgramParameters, Ask::AltH},
                      HelpCase{"ParametersButton", " Program parameters ", &ProgramParameters, Ask::HelpButton},
                      HelpCase{"FileDialogF1", " Open file ", &OpenFileDialog, Ask::F1},
                      HelpCase{"FileDialogAltH", " Open file ", &OpenFileDialog, Ask::AltH},
                      HelpCase{"FileDialogButton", " Open file ", &OpenFileDialog, Ask::HelpButton},
                      HelpCase{"ChangeDirF1", " Change Directory ", [](const std::string&) { ChangeDirectory(); },
                               Ask::F1},
                      HelpCase{"ChangeDirButton", " Change Directory ", [](const std::string&) { ChangeDirectory(); },
                               Ask::HelpButton},
                      HelpCase{"AboutF1", " About ", [](const std::string&) { RunAboutBox(); }, Ask::F1}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST(DialogHelpContextTest, HelpIsForTheFocusedControlsContext) {
    UiHarness ui;
    uint16_t asked = 0;
    SetDialogHelpViewer([&](const std::string& file, uint16_t context) {
        EXPECT_EQ(file, ui.App().ProgramDir + "KESTREL.HLP");
        asked = context;
        return true;
    });
    ui.Then([&] { AssemblerOptions(ui.App().IniPath()); });
    ui.Then([&] {
        ui.Press(tv::kbTab); // the warnings
        ui.Press(tv::kbF1);
    });
    ui.Then([&] {
        EXPECT_EQ(asked, 3520);
        EXPECT_FALSE(ui.ScreenContains("Could not open help file."));
        ui.Press(tv::kbTab); // OK
        ui.Press(tv::kbAltH);
    });
    ui.Then([&] {
        EXPECT_EQ(asked, 3020);
        const tv::TPoint at = HelpButtonOnScreen();
        ui.Click(at.x, at.y);
    });
    ui.Then([&] {
        EXPECT_EQ(asked, 3500);
        ui.Press(tv::kbEsc);
    });
    ui.Run();
    SetDialogHelpViewer(nullptr);
}

} // namespace
} // namespace kestrel::test
