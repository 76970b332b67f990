/*
 * Decides which commands a source editor takes itself and carries them out. HandleEvent lets the
 * file editor act first, then takes Ctrl+F1, then maps any remaining command through
 * SourceEditorActionFor. Assemble and Run reach the assembler only through the installed link.
 * AskOpcodeHelp sends the word at the caret to the application.
 */
#include "editor/source_editor_commands.hpp"

#include "core/commands.hpp"
#include "core/program_directory.hpp"
#include "core/settings.hpp"
#include "editor/source_assembly_link.hpp"
#include "editor/source_editor.hpp"
#include "editor/word_at_caret.hpp"
#include "tv/app/program.hpp"
#include "tv/keys.hpp"

namespace kestrel {

// Build and Run belong to the editor only when no primary file is set; with one set, None leaves
// them for the application. Example: cmRun with primaryFileSet true gives None, and with false
// gives Run. Build is handled as Assemble.
SourceEditorAction SourceEditorActionFor(std::uint16_t command, bool primaryFileSet) {
    switch (command) {
    case cmPrint: return SourceEditorAction::Print;
    case cmAssemble: return SourceEditorAction::Assemble;
    case cmBuild: return primaryFileSet ? SourceEditorAction::None : SourceEditorAction::Assemble;
    case cmRun: return primaryFileSet ? SourceEditorAction::None : SourceEditorAction::Run;
    default: return SourceEditorAction::None;
    }
}

SourceEditorAction SourceEditorActionFor(std::uint16_t command) {
    // Only Build and Run depend on the primary file; the others need no read.
    const bool asksForPrimary = command == cmBuild || command == cmRun;
    // The settings are read again on every Build or Run, so a change to the primary file setting
    // takes effect at once.
    return SourceEditorActionFor(command,
                                 asksForPrimary && !ReadSetting(SettingsPath(), settings::kPrimaryFile).empty());
}

void TSourceEditor::HandleEvent(tv::TEvent& event) {
    // The base editor sees the event first; if it cleared the event, what is no longer a key or a
    // command and nothing below acts.
    TFileTextEditor::HandleEvent(event);
    if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbCtrlF1) {
        AskOpcodeHelp();
        ClearEvent(event);
        return;
    }
    if (event.what != tv::evCommand) return;
    switch (SourceEditorActionFor(event.message.command)) {
    case SourceEditorAction::Print: Print(); break;
    case SourceEditorAction::Assemble: Assemble(kSaveBeforeAssembling); break;
    case SourceEditorAction::Run: Run(); break;
    // None returns before ClearEvent, so the command stays in the event for the application.
    case SourceEditorAction::None: return;
    }
    ClearEvent(event);
}

void TSourceEditor::Assemble(std::string_view saveMessage) {
    // With no link installed, as in the editor on its own, nothing happens.
    if (SourceAssemblyLink* assembly = SourceAssemblySlot::Current()) assembly->Assemble(*this, saveMessage);
}

void TSourceEditor::Run() {
    if (SourceAssemblyLink* assembly = SourceAssemblySlot::Current()) assembly->Run(*this);
}

void TSourceEditor::AskOpcodeHelp() {
    const uint16_t lineStart = LineStartOf(CaretOfs);
    // WordAt is given only the caret's line and the caret's column within it, so the word never
    // reaches past the line's ends.
    std::string word = WordAt(TextRange(lineStart, LineEndOf(CaretOfs)), CaretOfs - lineStart);
    // The application reads the word while it handles the message.
    tv::Message(tv::TProgram::Application, tv::evCommand, cmOpcodeHelp, &word);
}

} // namespace kestrel
