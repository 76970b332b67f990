/*
 * Dialogs whose Help command opens the help file in the program's directory through a viewer set
 * with SetDialogHelpViewer, and report a failure in a message box.
 */
#include "help/help_dialog.hpp"

#include "shell/main_app.hpp"
#include "sys/program_dir.hpp"
#include "tv/dialogs/message_box.hpp"

namespace kestrel {
namespace {

DialogHelpViewer& Viewer() {
    // A function-local static, so the viewer exists before any caller sets or uses it.
    static DialogHelpViewer viewer;
    return viewer;
}

std::string HelpFilePath() {
    const TMainApp* app = MainApp();
    return (app != nullptr ? app->ProgramDir : GetProgramDir()) + "KESTREL.HLP";
}

} // namespace

void SetDialogHelpViewer(DialogHelpViewer viewer) { Viewer() = std::move(viewer); }

THelpDialog::THelpDialog(const tv::TRect& bounds, std::string title) : tv::TDialog(bounds, std::move(title)) {}

void THelpDialog::HandleEvent(tv::TEvent& event) {
    // The event is cleared before the base handler runs, so TDialog never sees the help command.
    if (event.what == tv::evCommand && event.message.command == tv::cmHelp) {
        ShowDialogHelp(GetHelpCtx());
        ClearEvent(event);
    }
    tv::TDialog::HandleEvent(event);
}

void THelpDialog::ShowDialogHelp(uint16_t context) {
    const DialogHelpViewer& viewer = Viewer();
    if (!viewer || !viewer(HelpFilePath(), context))
        tv::MessageBox("\x03" "Could not open help file.", tv::mfError | tv::mfOKButton);
}

} // namespace kestrel
