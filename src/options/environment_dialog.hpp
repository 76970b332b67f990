#pragma once
// Options > Environment: screen size, editor options and the start-up logo,
// kept in KESTREL.INI as ENVIRONMENT SCREEN_MODE, EDITOR_OPTIONS and
// STARTUP_LOGO.

#include <cstdint>
#include <string>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

struct TEnvironmentData {
    uint16_t ScreenSize;     // 0: 25 lines, 1: 43/50 lines
    uint16_t EditorOptions;  // bit 0: create backup files, bit 1: autosave on assemble
    uint16_t StartupOptions; // bit 0: display the logo screen
};

class TEnvironmentDialog : public THelpDialog {
public:
    TEnvironmentDialog();
};

// Runs the dialog on the settings. Unless it was cancelled, writes them back
// and answers true with the screen mode and editor options to apply at once.
bool EnvironmentOptions(const std::string& iniPath, int& screenMode, int& editorOptions);

} // namespace kestrel
