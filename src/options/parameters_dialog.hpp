#pragma once
// Assemble > Parameters: the command line given to the built program, kept
// in KESTREL.INI as ASSEMBLER RUN_PARAMS, with its persisted history.

#include <array>
#include <string>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

inline constexpr int kMaxParametersLength = 255;

struct TParametersData {
    std::array<char, kMaxParametersLength + 1> Parameters;
};

class TParametersDialog : public THelpDialog {
public:
    // The settings file's path, for the history list.
    explicit TParametersDialog(const std::string& iniPath);
};

// Runs the dialog on the setting and writes it back in every case (after a
// cancel, the value it read).
void ProgramParameters(const std::string& iniPath);

} // namespace kestrel
