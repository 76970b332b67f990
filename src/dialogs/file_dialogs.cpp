/*
 * Runs the file dialog and the change-directory dialog modally. ExecFileDialog returns an empty
 * string when there is no desktop or application, when the dialog fails validation, or on cancel.
 * After its dialog, ChangeDirectory broadcasts cmUpdateTitle to each desktop view except the
 * background, and redraws the frame of each window that has one.
 */
#include "dialogs/file_dialogs.hpp"

#include "core/commands.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/dialogs/execute_dialog.hpp"
#include "tv/windows/frame.hpp"
#include "tv/windows/window.hpp"

namespace kestrel {

std::string ExecFileDialog(std::string_view wildCard, std::string title, std::string_view inputName, uint16_t options,
                           uint8_t historyId) {
    tv::TDeskTop* desktop = tv::TProgram::DeskTop;
    tv::TProgram* app = tv::TProgram::Application;
    if (desktop == nullptr || app == nullptr) return {};
    auto dialog =
        app->ValidView(std::make_unique<TFileDialog>(wildCard, std::move(title), inputName, options, historyId));
    // ValidView gives back null when the new dialog fails its validity check.
    if (!dialog) return {};
    dialog->HelpCtx = hcFileDialog;
    // Any ending other than cmCancel counts as a choice, and the typed name is returned.
    if (desktop->ExecView(dialog.get()) == tv::cmCancel) return {};
    return dialog->GetFileName();
}

void ChangeDirectory() {
    auto dialog = std::make_unique<TChDirDialog>(tv::cdHelpButton, hlChangeDirectory);
    dialog->HelpCtx = hcChangeDirDialog;
    tv::ExecuteDialog(std::move(dialog));
    tv::TDeskTop* desktop = tv::TProgram::DeskTop;
    if (desktop == nullptr) return;
    desktop->ForEach([desktop](tv::TView* view) {
        // The background gets neither the broadcast nor a redraw.
        if (view == desktop->Background) return;
        tv::Message(view, tv::evBroadcast, cmUpdateTitle, nullptr);
        // Views that are not windows, and windows without a frame, get only the broadcast.
        if (auto* window = dynamic_cast<tv::TWindow*>(view); window != nullptr && window->Frame != nullptr)
            window->Frame->DrawView();
    });
}

} // namespace kestrel
