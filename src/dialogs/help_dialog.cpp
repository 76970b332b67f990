#include "dialogs/help_dialog.hpp"

#include "core/program_directory.hpp"
#include "core/program_files.hpp"
#include "help/help_file_open.hpp"
#include "help/help_text_window.hpp"
#include "sys/program_dir.hpp"
#include "tv/app/program.hpp"

namespace kestrel {

THelpDialog::THelpDialog(const tv::TRect& bounds, std::string title) : tv::TDialog(bounds, std::move(title)) {}

void THelpDialog::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evCommand && event.message.command == tv::cmHelp) {
        ShowDialogHelp(GetHelpCtx());
        ClearEvent(event);
    }
    tv::TDialog::HandleEvent(event);
}

void THelpDialog::ShowDialogHelp(uint16_t context) {
    auto helpFile = OpenHelpFile(FindProgramFile(ProgramDirectory(), kHelpFileName));
    if (!helpFile) {
        ShowHelpFileError();
        return;
    }
    tv::TProgram* app = tv::TProgram::Application;
    if (app == nullptr) return;
    // Ends through its modal state, so it leaves the application's own help
    // window alone; disposing of it releases the file.
    auto window = app->ValidView(std::make_unique<THelpTextWindow>(std::move(helpFile), context));
    if (window) app->ExecView(window.get());
}

} // namespace kestrel
