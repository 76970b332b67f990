#pragma once
// A view onto a larger virtual area: Delta is the top-left corner shown and
// Limit the area's size. Its scroll bars (either may be absent) move Delta;
// ScrollTo and SetLimit move the bars.

#include "tv/views/view.hpp"

namespace tv {

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    // Follows the scroll bars' values.
    virtual void ScrollDraw();
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    TPoint Delta;
    TPoint Limit;

private:
    void ShowScrollBar(TScrollBar* bar);
};

} // namespace tv
