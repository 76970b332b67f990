#pragma once
// Options > Directories: the include and output directories handed to NASM,
// kept in KESTREL.INI as DIRECTORIES INCLUDE_DIR and OUTPUT_DIR, each input
// line with its persisted history.

#include <array>
#include <string>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

inline constexpr int kMaxDirectoryLength = 127;

struct TDirectoriesData {
    std::array<char, kMaxDirectoryLength + 1> IncludeDir;
    std::array<char, kMaxDirectoryLength + 1> OutputDir;
};

class TDirectoriesDialog : public THelpDialog {
public:
    // The settings file's path, for the history lists.
    explicit TDirectoriesDialog(const std::string& iniPath);
};

// Runs the dialog on the settings; writes them back unless cancelled.
void DirectoryOptions(const std::string& iniPath);

} // namespace kestrel
