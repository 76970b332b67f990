/*
 * Decides what a source editor does with a command. Print and Assemble always act on the editor's
 * file. Build and Run act on it only when no primary file is set in the settings.
 */
#include "build/source_editor_commands.hpp"

#include "build/build_context.hpp"
#include "build/build_settings.hpp"
#include "shell/commands.hpp"

namespace kestrel {

SourceEditorAction SourceEditorActionFor(std::uint16_t command, bool primaryFileSet) {
    switch (command) {
    case cmPrint: return SourceEditorAction::Print;
    case cmAssemble: return SourceEditorAction::Assemble;
    // With a primary file set, Build and Run are not the editor's to handle, so they give None.
    // Without one, Build assembles this file and Run runs it.
    case cmBuild: return primaryFileSet ? SourceEditorAction::None : SourceEditorAction::Assemble;
    case cmRun: return primaryFileSet ? SourceEditorAction::None : SourceEditorAction::Run;
    default: return SourceEditorAction::None;
    }
}

SourceEditorAction SourceEditorActionFor(std::uint16_t command) {
    // Only Build and Run depend on the primary file; the others need no read.
    const bool asksForPrimary = command == cmBuild || command == cmRun;
    // primaryFileSet is true only for Build or Run with a non-empty PRIMARY_FILE. For every other
    // command the settings file is not read at all.
    return SourceEditorActionFor(command, asksForPrimary && !ReadPrimaryFile(SettingsPath()).empty());
}

} // namespace kestrel
