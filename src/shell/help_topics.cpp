// The application's one modeless help window: opened, re-targeted and
// switched between the help files by context help and the Help menu.

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "help/help_file_open.hpp"
#include "help/help_text_viewer.hpp"
#include "help/help_text_window.hpp"
#include "help/opcode_lookup.hpp"
#include "shell/main_app.hpp"
#include "sys/program_dir.hpp"

namespace kestrel {

std::string TMainApp::HelpPath(std::string_view fileName) const { return FindProgramFile(ProgramDir, fileName); }

void TMainApp::ShowHelpTopic(const std::string& path, uint16_t context) {
    if (HelpWindowOpen && HelpWindow != nullptr && path == HelpFileName) {
        // To the viewer itself, whichever view has the focus.
        tv::Message(HelpWindow->Viewer, tv::evCommand, cmHelpTopic, tv::InfoWord(context));
        BringHelpWindowForward();
        return;
    }
    auto helpFile = OpenHelpFile(path);
    if (!helpFile) {
        ShowHelpFileError();
        return;
    }
    if (HelpWindowOpen && HelpWindow != nullptr) {
        HelpWindow->Viewer->SwitchHelpFile(std::move(helpFile), context);
        HelpFileName = path;
        BringHelpWindowForward();
        return;
    }
    auto window = ValidView(std::make_unique<THelpTextWindow>(std::move(helpFile), context));
    if (!window) return;
    auto* inserted = static_cast<THelpTextWindow*>(InsertWindow(std::move(window)));
    if (inserted == nullptr) return;
    HelpWindow = inserted;
    HelpWindowOpen = true;
    HelpFileName = path;
}

// A help window left behind a source window would change its topic out of
// sight, and the key would seem to do nothing; the topic asked for is shown.
void TMainApp::BringHelpWindowForward() {
    if (HelpWindow != nullptr && (HelpWindow->State & tv::sfSelected) == 0) HelpWindow->Select();
}

void TMainApp::ShowOpcodeHelp(std::string_view word) {
    const HelpTopicPlace place = FindOpcodeHelp(ProgramDir, word);
    ShowHelpTopic(place.path, place.context);
}

} // namespace kestrel
