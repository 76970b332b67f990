#pragma once
// Opening a help file, and telling the user when that failed: every way to
// help (context help, the Help menu, a dialog's Help button) does both alike.

#include <memory>
#include <string>

#include "help/help_file_reader.hpp"

namespace kestrel {

// The file at path, read-only, with its index read; null when it cannot be opened.
std::unique_ptr<THelpFileReader> OpenHelpFile(const std::string& path);

// "Could not open help file.", centred, with an OK button.
void ShowHelpFileError();

} // namespace kestrel
