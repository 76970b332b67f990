#include "dialogs/help_dialog.hpp"

#include "core/program_directory.hpp"
#include "core/program_files.hpp"
#include "tv/dialogs/message_box.hpp"

namespace kestrel {
namespace {

DialogHelpViewer& Viewer() {
    static DialogHelpViewer viewer;
    return viewer;
}

std::string HelpFilePath() { return ProgramDirectory() + std::string{kHelpFileName}; }

} // namespace

void SetDialogHelpViewer(DialogHelpViewer viewer) { Viewer() = std::move(viewer); }

THelpDialog::THelpDialog(const tv::TRect& bounds, std::string title) : tv::TDialog(bounds, std::move(title)) {}

void THelpDialog::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evCommand && event.message.command == tv::cmHelp) {
        ShowDialogHelp(GetHelpCtx());
        ClearEvent(event);
    }
    tv::TDialog::HandleEvent(event);
}

void THelpDialog::ShowDialogHelp(uint16_t context) {
    const DialogHelpViewer& viewer = Viewer();
    if (!viewer || !viewer(HelpFilePath(), context))
        tv::MessageBox("\x03"
                       "Could not open help file.",
                       tv::mfError | tv::mfOKButton);
}

} // namespace kestrel
