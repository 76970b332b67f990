// The commands that no window takes: they end up at the application.

#include "assemble/assembler_run.hpp"
#include "assemble/build_settings.hpp"
#include "assemble/run_program.hpp"
#include "assistant/asm_assistant.hpp"
#include "config/ini_store.hpp"
#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "core/program_files.hpp"
#include "core/settings.hpp"
#include "dialogs/file_dialogs.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "options/assembler_options_dialog.hpp"
#include "options/directories_dialog.hpp"
#include "options/environment_dialog.hpp"
#include "options/parameters_dialog.hpp"
#include "shell/about_box.hpp"
#include "shell/error_information.hpp"
#include "shell/main_app.hpp"
#include "tv/app/desktop.hpp"
#include "tv/dialogs/file_dialog.hpp"
#include "tv/dialogs/message_box.hpp"
#include "util/file_exists.hpp"

namespace kestrel {

// Checks cmRun before the framework does, so a program being debugged gets it first. After the
// framework, a command nobody took goes to HandleCommand, and three broadcasts update the
// application's window bookkeeping.
void TMainApp::HandleEvent(tv::TEvent& event) {
    // While a program is debugged, Run (Ctrl+F9) lets it go on, whichever
    // window would otherwise take the command.
    if (event.what == tv::evCommand && event.message.command == cmRun && debugger_.Active()) {
        // The event is cleared so that neither a window nor HandleCommand also runs the program.
        debugger_.StartOrContinue();
        ClearEvent(event);
        return;
    }
    // Base handling first, so the desktop and its windows see the event before the application's
    // own commands.
    tv::TApplication::HandleEvent(event);
    if (event.what == tv::evCommand) {
        // Only a command that HandleCommand takes is cleared; others stay for any later handler.
        if (HandleCommand(event.message)) ClearEvent(event);
    } else if (event.what == tv::evBroadcast) {
        switch (event.message.command) {
        case cmErrorWindowClosed:
            // With the flag cleared, ShowErrorInformation will not Destroy a window that has
            // already closed.
            ErrorWindowOpen = false;
            ClearEvent(event);
            break;
        case cmDebugWindowClosed:
            // infoPtr tells debugWindows_ which window closed.
            debugWindows_.Closed(event.message.infoPtr);
            ClearEvent(event);
            break;
        case cmHelpClosed:
            // Both the flag and the pointer are reset, so nothing reaches the closed help window
            // through them.
            HelpWindowOpen = false;
            HelpWindow = nullptr;
            ClearEvent(event);
            break;
        default: break;
        }
    }
}

// Answers whether the command was taken. The settings path is read once and passed to the option
// dialogs that need it.
bool TMainApp::HandleCommand(const tv::MessageEvent& message) {
    const uint16_t command = message.command;
    const std::string ini = IniPath();
    switch (command) {
    case tv::cmOpen: OpenFile(); return true;
    case cmPrimaryFile: ChoosePrimaryFile(); return true;
    case cmClearPrimaryFile: ClearPrimaryFile(); return true;
    case cmBuild: BuildPrimaryFile(); return true;
    case cmRun: RunPrimaryFile(); return true;
    case cmParameters: ProgramParameters(ini); return true;
    case cmAssemblerOptions: AssemblerOptions(ini); return true;
    case cmDirectories: DirectoryOptions(ini); return true;
    case cmEnvironmentOptions: EnvironmentOptions(); return true;
    case cmErrorInformation: ShowErrorInformation(*this); return true;
    case tv::cmChangeDir: ChangeDirectory(); return true;
    case cmAbout: RunAboutBox(); return true;
    case cmBlankFile: OpenEditor(""); return true;
    case cmAsmAssistant: RunAsmAssistant(); return true;
    case cmReopenFile1:
    case cmReopenFile2:
    case cmReopenFile3:
    case cmReopenFile4:
    // Relies on the five Reopen ids being consecutive: cmReopenFile3 gives k = 3, the third
    // FILE_HISTORY entry.
    case cmReopenFile5: ReopenFile(command - cmReopenFile1 + 1); return true;
    case tv::cmSaveAll:
    // Save all and Close all are broadcast to the desktop, so its windows can act on them.
    case tv::cmCloseAll: tv::Message(DeskTop, tv::evBroadcast, command, nullptr); return true;
    case cmShowClipboard: ShowClipboard(); return true;
    // Plain help opens at the current help context; the entries below open fixed topics, the
    // opcode topics in their own help files.
    case tv::cmHelp: ShowHelpTopic(HelpPath(kHelpFileName), GetHelpCtx()); return true;
    case cmHelpContents: ShowHelpTopic(HelpPath(kHelpFileName), hcHelpContents); return true;
    case cmUsingHelp: ShowHelpTopic(HelpPath(kHelpFileName), hcUsingHelp); return true;
    case cmIntegerOpcodes: ShowHelpTopic(HelpPath(kIntegerOpcodeHelpFileName), hcIntegerOpcodes); return true;
    case cmFloatOpcodes: ShowHelpTopic(HelpPath(kFloatOpcodeHelpFileName), hcFloatOpcodes); return true;
    case cmDebugStart:
    case cmStepInto:
    case cmStepOver:
    case cmRunToCursor:
    case cmToggleBreakpoint:
    case cmProgramReset:
    case cmUserScreen:
    case cmRegistersWindow:
    case cmMemoryWindow:
    case cmStackWindow:
    case cmFpuWindow:
    case cmOutputWindow:
    // The debug commands are handed on, and their answer is passed back.
    case cmDebugAttention: return HandleDebugCommand(command);
    case cmOpcodeHelp:
        // infoPtr carries the word to look up; without one the command is still taken but nothing
        // is shown.
        if (const auto* word = static_cast<const std::string*>(message.infoPtr)) ShowOpcodeHelp(*word);
        return true;
    default: return false;
    }
}

void TMainApp::OpenFile() {
    const std::string path =
        ExecFileDialog("*.ASM", "Open file", "~N~ame", tv::fdOpenButton | tv::fdHelpButton, hlFileNames);
    // A cancelled dialog gives an empty path; the name of a file that does not exist is ignored
    // rather than opened as a new file.
    if (path.empty() || !FileExists(path)) return;
    OpenEditor(path);
}

void TMainApp::RunAsmAssistant() {
    const auto choices = AskAsmProjectChoices();
    if (!choices) return;
    // The skeleton goes into a new blank editor; if none opens, the choices are dropped.
    TSourceWindow* window = OpenEditor("");
    if (window == nullptr) return;
    InsertAsmSkeleton(*window->Editor, *choices);
}

void TMainApp::ReopenFile(int k) {
    const std::string path = ReadSetting(IniPath(), settings::kFileHistory, k);
    // An empty entry means nothing is stored in slot k, so a message appears instead of an editor.
    if (path.empty()) {
        tv::MessageBox("Unable to reopen file.", tv::mfError | tv::mfOKButton);
        return;
    }
    OpenEditor(path);
}

void TMainApp::ChoosePrimaryFile() {
    const std::string path =
        ExecFileDialog("*.ASM", "Primary file", "~N~ame", tv::fdOKButton | tv::fdHelpButton, hlFileNames);
    if (path.empty() || !FileExists(path)) return;
    // Set in the running application and stored, so the choice lasts past a restart.
    SetPrimaryFile(path);
    WriteSetting(IniPath(), settings::kPrimaryFile, path);
}

void TMainApp::ClearPrimaryFile() {
    // An empty value, which BuildPrimaryFile and RunPrimaryFile read back as no primary file.
    SetPrimaryFile("");
    WriteSetting(IniPath(), settings::kPrimaryFile, "");
}

void TMainApp::BuildPrimaryFile() {
    // Reads the stored setting, not a value in memory, and does nothing when no primary file is
    // set.
    if (!ReadPrimaryFile(IniPath()).empty()) AssemblePrimaryFile();
}

void TMainApp::RunPrimaryFile() {
    // Qualified: this member of the same name would hide the free function.
    if (!ReadPrimaryFile(IniPath()).empty()) kestrel::RunPrimaryFile();
}

void TMainApp::EnvironmentOptions() {
    int screenMode = 0;
    int editorOptions = 0;
    // The screen mode and editor options are applied only when the dialog answers true; otherwise
    // the zeros set above are never used.
    if (kestrel::EnvironmentOptions(IniPath(), screenMode, editorOptions)) {
        SetScreenSize(screenMode);
        SetEditorOptions(editorOptions);
    }
}

} // namespace kestrel
