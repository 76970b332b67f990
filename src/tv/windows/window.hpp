#pragma once
// A framed, movable, resizable group with a title and a number.

#include <string>

#include "tv/views/group.hpp"

namespace tv {

class TFrame;
class TScrollBar;

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string title, int number);

    virtual void Close();
    TPalette GetPalette() const override;
    virtual std::string GetTitle(int maxSize);
    void HandleEvent(TEvent& event) override;
    virtual std::unique_ptr<TFrame> InitFrame(TRect r);
    void SetState(uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // Standard scroll bar placed on the frame (sbVertical: the right edge,
    // else the bottom edge); sbHandleKeyboard lets it take the arrow keys
    // that the focused view leaves.
    TScrollBar* StandardScrollBar(uint16_t options);
    virtual void Zoom();

    uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    int Number;
    int Palette = wpBlueWindow;
    TFrame* Frame = nullptr;
    std::string Title;

    static TPoint MinWinSize;

protected:
    // Creates the frame; called by constructors once the window is built, so
    // that an override of InitFrame is used.
    void CreateFrame();
};

} // namespace tv
