/*
 * Builds the environment options dialog and runs it over the three stored environment settings.
 * The dialog holds a screen-size radio group, an editor check-box group, a startup check box, a
 * label for each and the OK, Cancel and Help row. EnvironmentOptions reads the settings into a
 * TEnvironmentData record, executes the dialog on that record, and unless it is cancelled writes
 * all three settings back. It then hands the screen mode and editor options to the caller. The
 * record's fields follow the order in which the three data-holding controls are inserted.
 */
#include "options/environment_dialog.hpp"

#include "core/help_contexts.hpp"
#include "core/settings.hpp"
#include "options/option_dialog_support.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/radio_buttons.hpp"
#include "tv/dialogs/execute_dialog.hpp"

namespace kestrel {

// The record stays at three 16-bit values with no padding, one for each control that holds data.
static_assert(sizeof(TEnvironmentData) == 6);

TEnvironmentDialog::TEnvironmentDialog() : THelpDialog(tv::TRect(21, 3, 59, 20), "Environment Options") {
    Options |= tv::ofCentered;
    HelpCtx = hcEnvironmentDialog;

    // Button index 0 is 25 lines and index 1 is 43/50 lines, the values ScreenSize takes.
    auto* screen = Insert(std::make_unique<tv::TRadioButtons>(tv::TRect(3, 3, 35, 5),
                                                              std::vector<std::string>{"~2~5 lines", "~4~3/50 lines"}));
    screen->HelpCtx = hcScreenSize;
    Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 2, 14, 3), "Screen size", screen));

    // The first box is bit 0 of EditorOptions and the second box is bit 1.
    auto* editor = Insert(std::make_unique<tv::TCheckBoxes>(
        tv::TRect(3, 7, 35, 9), std::vector<std::string>{"~C~reate backup files", "~A~utosave on assemble"}));
    editor->HelpCtx = hcEditorOptions;
    Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 6, 9, 7), "Editor", editor));

    auto* startup = Insert(
        std::make_unique<tv::TCheckBoxes>(tv::TRect(3, 11, 35, 12), std::vector<std::string>{"~D~isplay logo screen"}));
    startup->HelpCtx = hcStartupOptions;
    Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 10, 10, 11), "Startup", startup));

    InsertOptionButtons(*this, tv::TRect(2, 14, 12, 16), tv::TRect(14, 14, 24, 16), tv::TRect(26, 14, 36, 16),
                        hcEnvironmentDialog);
    // Moves the focus on from the Help button, the last view inserted, so the dialog does not open
    // with that button selected.
    SelectNext(false);
}

bool EnvironmentOptions(const std::string& iniPath, int& screenMode, int& editorOptions) {
    TEnvironmentData data{};
    data.ScreenSize = ReadSetting(iniPath, settings::kScreenMode);
    data.EditorOptions = ReadSetting(iniPath, settings::kEditorOptions);
    data.StartupOptions = ReadSetting(iniPath, settings::kStartupLogo);
    // The dialog reads its controls from data and, when accepted, leaves the edited values in
    // data.
    const auto result = tv::TryExecuteDialog(std::make_unique<TEnvironmentDialog>(), data);
    // A dialog that could not run and a cancel both end here: the file and both out-parameters
    // stay untouched.
    if (!result || *result == tv::cmCancel) return false;
    WriteSetting(iniPath, settings::kScreenMode, data.ScreenSize);
    WriteSetting(iniPath, settings::kEditorOptions, data.EditorOptions);
    WriteSetting(iniPath, settings::kStartupLogo, data.StartupOptions);
    // StartupOptions is only stored; the caller gets back just the screen mode and the editor
    // options.
    screenMode = data.ScreenSize;
    editorOptions = data.EditorOptions;
    return true;
}

} // namespace kestrel
