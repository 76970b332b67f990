#pragma once
// The base of every dialog of the program: its Help button, F1 and Alt+H
// (all cmHelp) show the help topic of the focused control in a modal help
// window, and the dialog carries on when that window is closed.

#include <cstdint>
#include <functional>
#include <string>

#include "tv/dialogs/dialog.hpp"

namespace kestrel {

// Shows a topic of a help file modally and returns once the user closed it;
// false when the file could not be opened. The help window module installs
// one; until then every request counts as a file that could not be opened.
using DialogHelpViewer = std::function<bool(const std::string& helpFile, uint16_t context)>;
void SetDialogHelpViewer(DialogHelpViewer viewer);

class THelpDialog : public tv::TDialog {
public:
    THelpDialog(const tv::TRect& bounds, std::string title);

    void HandleEvent(tv::TEvent& event) override;
    // Shows KESTREL.HLP of the program directory at the context.
    virtual void ShowDialogHelp(uint16_t context);
};

} // namespace kestrel
