#include "shell/recovery_offer.hpp"

#include <memory>
#include <vector>

#include "core/commands.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/recovery/window_recovery.hpp"
#include "editor/source_window.hpp"
#include "shell/main_app.hpp"
#include "shell/recovery_dialog.hpp"
#include "tv/app/desktop.hpp"
#include "tv/dialogs/execute_dialog.hpp"
#include "tv/dialogs/message_box.hpp"

namespace kestrel {
namespace {

TSourceWindow* WindowOfFile(tv::TGroup& desktop, const std::string& path) {
    TSourceWindow* found = nullptr;
    desktop.ForEach([&](tv::TView* view) {
        auto* window = dynamic_cast<TSourceWindow*>(view);
        if (found == nullptr && window != nullptr && !window->IsClipboardWindow() && window->Editor != nullptr &&
            window->Editor->FileName == path)
            found = window;
    });
    return found;
}

// The window the text goes to: the file's own window when it is open
// unchanged (from the command line), or a new one.
TSourceWindow* WindowFor(TMainApp& app, const EndedRecoveryFile& file, bool& made) {
    made = false;
    const std::string& path = file.record.originalPath;
    if (!path.empty()) {
        if (TSourceWindow* open = WindowOfFile(*app.DeskTop, path)) {
            if (!open->Editor->Modified) return open;
            // Two windows of one file would each save over the other's text.
            tv::MessageBox(RecoveryFileName(file) +
                               " is open with changes of its own; its recovered text is kept for the next start.",
                           tv::mfInformation | tv::mfOKButton);
            open->Select();
            return nullptr;
        }
    }
    made = true;
    return app.OpenEditor("");
}

void Recover(TMainApp& app, const EndedRecoveryFile& file) {
    bool made = false;
    TSourceWindow* window = WindowFor(app, file, made);
    if (window == nullptr) return;
    if (!RestoreRecord(*window->Editor, file.record)) {
        // Kept for a later start; the editor told why it did not fit.
        if (made) window->Close();
        return;
    }
    tv::Message(window, tv::evBroadcast, cmUpdateTitle, nullptr);
    window->Select();
    // A failed move leaves the file where it was: offered again, never lost.
    app.Recovery().Adopt(*window, file);
}

} // namespace

void OfferRecoveryFiles(TMainApp& app) {
    if (app.DeskTop == nullptr) return;
    const EndedRecovery ended = app.Recovery().ClaimEnded();
    if (ended.Files().empty()) return;
    std::vector<RecoveryChoice> choices;
    tv::ExecuteDialog(std::make_unique<TRecoveryDialog>(ended.Files(), choices));
    for (const RecoveryChoice& choice : choices) {
        const EndedRecoveryFile& file = ended.Files()[choice.file];
        if (choice.action == RecoveryChoice::Action::Delete)
            app.Recovery().Discard(file);
        else
            Recover(app, file);
    }
}

} // namespace kestrel
