#pragma once
// A dialog: a window of controls, usually run modally. Esc and the close icon
// give cmCancel, Enter presses the default button, Tab and Shift+Tab move
// between the controls in the order they were inserted, and cmOK, cmCancel,
// cmYes and cmNo end the modal run with that command.

#include <string>

#include "tv/windows/window.hpp"

namespace tv {

// Dialog palettes (the values of TWindow::Palette in a dialog): grey, the
// usual one, blue and cyan.
enum : int {
    dpBlueDialog = 0,
    dpCyanDialog = 1,
    dpGrayDialog = 2,
};

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string title);

    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;
    // A dialog keeps its size when the screen shrinks under it (its controls
    // do not follow a smaller frame); the desktop moves it back into view.
    void SizeLimits(TPoint& min, TPoint& max) override;
};

} // namespace tv
