#pragma once
// The base of every dialog of the program: its Help button, F1 and Alt+H
// (all cmHelp) show the help topic of the focused control in a modal help
// window, and the dialog carries on when that window is closed.

#include <cstdint>
#include <string>

#include "tv/dialogs/dialog.hpp"

namespace kestrel {

class THelpDialog : public tv::TDialog {
public:
    THelpDialog(const tv::TRect& bounds, std::string title);

    void HandleEvent(tv::TEvent& event) override;
    // Shows KESTREL.HLP of the program directory at the context.
    virtual void ShowDialogHelp(uint16_t context);
};

} // namespace kestrel
