#pragma once
// The desktop's file and change-directory dialogs, with the program's help
// on their Help buttons.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/help_contexts.hpp"
#include "core/history_lists.hpp"
#include "dialogs/help_dialog.hpp"
#include "tv/dialogs/chdir_dialog.hpp"
#include "tv/dialogs/file_dialog.hpp"

namespace kestrel {

using TFileDialog = tv::TFileDialogOf<THelpDialog>;
using TChDirDialog = tv::TChDirDialogOf<THelpDialog>;

// Runs a file dialog (help context hcFileDialog); the chosen file's full
// path, or empty when cancelled. The letter case is kept as typed.
std::string ExecFileDialog(std::string_view wildCard, std::string title, std::string_view inputName, uint16_t options,
                           uint8_t historyId);

// Runs the change-directory dialog (help context hcChangeDirDialog), which
// changes the process's current directory itself; then, whatever its result,
// every window on the desktop hears cmUpdateTitle and has its frame redrawn,
// so titles shown relative to the current directory follow.
void ChangeDirectory();

} // namespace kestrel
