#pragma once
// Showing a line of a source file: the file's window when one is open (the
// source windows answer cmFindFileWindow), else a new one; then the caret
// goes to the line.

#include <cstdint>
#include <string>

namespace kestrel {

class TSourceWindow;

// The open window of a file; null when none holds it.
TSourceWindow* FindSourceWindow(std::string fileName);

// Nothing happens when a new window cannot load the file.
void ShowSourceLine(const std::string& fileName, std::int32_t line);

} // namespace kestrel
