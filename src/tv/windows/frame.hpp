#pragma once
// A window's frame: border, title, number and the close and zoom icons, and
// a line around each of the window's views marked ofFramed; it
// moves and resizes its window by mouse.

#include "tv/views/view.hpp"

namespace tv {

class TWindow;

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

private:
    TWindow* Window() const;
    void DragWindow(TEvent& event, uint8_t mode);
};

} // namespace tv
