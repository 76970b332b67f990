#pragma once
// The files named on the command line, opened once the desktop is up.

#include <span>

#include "shell/command_line.hpp"

namespace kestrel {

class TMainApp;

// Opens each file in a source window as File > Open does, in order, so the
// last one is in front, and puts the caret on its line. A name with nothing
// behind it opens an empty window that creates the file on its first save;
// any other failure is told in the editor's usual message box.
void OpenStartupFiles(TMainApp& app, std::span<const StartupFile> files);

} // namespace kestrel
