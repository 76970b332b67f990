#pragma once
// Assembling: NASM.BAT is written into the program directory from the
// ASSEMBLER and DIRECTORIES settings, the command interpreter runs it while
// the screen stays (a notice says so, and Ctrl+C or Ctrl+\ stops it), and
// the error window is rebuilt from the NASM.LOG it leaves.

#include <functional>
#include <string>
#include <string_view>

#include "editor/source_editor_commands.hpp"

namespace kestrel {

// What assembling needs of an editor window's file.
struct SourceFileAccess {
    // The file's name; empty while the window is untitled.
    std::function<std::string()> fileName;
    // Writes the file, asking for a name when it has none; false when it
    // was not written (the Save-as dialog cancelled included).
    std::function<bool()> save;
};

// The line a stopped assembly leaves at the end of the log.
inline constexpr std::string_view kAssemblyStoppedText = "The assembly was stopped.";

// The steps every assembly shares, for one source path; with a listing
// path, the assembler also writes its listing there (for the debugger).
void AssembleFile(const std::string& sourcePath, const std::string& listingPath = {});

// An editor window's file: an untitled one is saved after the user agrees
// to saveMessage; with the autosave option on, a named one is saved first.
// Nothing is assembled when the user declines or the file is not written.
void AssembleSourceFile(std::string_view saveMessage, const SourceFileAccess& file,
                        const std::string& listingPath = {});

// The primary file of the settings, as it is on disk: nothing is saved.
void AssemblePrimaryFile();

// The current directory of the last assembly (the assembler resolved its
// relative names there); the current directory when there was none yet.
std::string AssemblyDirectory();

} // namespace kestrel
