#pragma once
// Commands and broadcasts of the file and change-directory dialogs.

#include <cstdint>

namespace tv {

enum : uint16_t {
    cmFileOpen = 1001, // the file dialog's Open and OK buttons
    cmFileReplace = 1002,
    cmFileClear = 1003,
    cmFileInit = 1004, // Valid when the dialog is filled with a wildcard
    cmChDir = 1005,    // the change-directory dialog's Chdir button
    cmRevert = 1006,

    cmFileFocused = 70,       // broadcast: the file list focused a TSearchRec
    cmFileDoubleClicked = 71, // broadcast: the file list chose a TSearchRec
};

} // namespace tv
