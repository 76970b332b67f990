#pragma once
// Which of the Assemble and File menus' commands a source editor takes
// itself and which it leaves to the application: Build and Run go to the
// primary file, when one is set, whichever window is current.

#include <cstdint>

namespace kestrel {

// What the user is asked before an untitled file is assembled or run.
inline constexpr const char* kSaveBeforeAssembling = "You must save your file before assembling!";
inline constexpr const char* kSaveBeforeRunning = "You must save your file before running!";

enum class SourceEditorAction {
    None,     // not the editor's: leave the event as it is
    Print,    // Print
    Assemble, // Assemble with kSaveBeforeAssembling
    Run,      // Run
};

SourceEditorAction SourceEditorActionFor(std::uint16_t command, bool primaryFileSet);

// The same, with PRIMARY_FILE read from the settings at this moment.
SourceEditorAction SourceEditorActionFor(std::uint16_t command);

} // namespace kestrel
