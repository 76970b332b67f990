/*
 * Keeps Delta in step with the scroller's scroll bars. The bars broadcast cmScrollBarChanged to
 * their owner. HandleEvent catches those from its own two bars and calls ScrollDraw, which copies
 * the values into Delta, shifts the cursor and redraws. SetLimit, which ChangeBounds also calls,
 * recomputes the bars' ranges from Limit and the view size.
 */
#include "tv/controls/scroller.hpp"

#include "tv/controls/scroll_bar.hpp"

namespace tv {

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

TPalette TScroller::GetPalette() const { return TPalette("\x06\x07"); }

void TScroller::ChangeBounds(const TRect& bounds) {
    // SetLimit is run again because the bars' ranges and page steps depend on Size.
    SetBounds(bounds);
    SetLimit(Limit.x, Limit.y);
    DrawView();
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        (event.message.infoPtr == HScrollBar || event.message.infoPtr == VScrollBar)) {
        ScrollDraw();
    } else if (event.what == evMouseWheel && VScrollBar != nullptr) {
        // The wheel is passed to the vertical bar, so it scrolls the content while the pointer is
        // over the scroller.
        VScrollBar->HandleEvent(event);
    }
}

void TScroller::ScrollDraw() {
    const TPoint d{HScrollBar ? HScrollBar->Value : 0, VScrollBar ? VScrollBar->Value : 0};
    if (d != Delta) {
        // Keeps the cursor on the same content. Scrolling Delta.x from 0 to 3 moves the cursor 3
        // cells left.
        SetCursor(Cursor.x + Delta.x - d.x, Cursor.y + Delta.y - d.y);
        Delta = d;
        DrawView();
    }
}

void TScroller::ScrollTo(int x, int y) {
    if (HScrollBar) HScrollBar->SetValue(x);
    if (VScrollBar) VScrollBar->SetValue(y);
    // Bars without an owner to tell are followed here.
    ScrollDraw();
}

void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    // The range is Limit less the visible size: a Limit 100 wide in a 20-wide view gives 0..80.
    // The page step is one less than the view. A Limit smaller than the view gives a max below 0,
    // which SetParams raises to 0.
    if (HScrollBar) HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.x, Size.x - 1, HScrollBar->ArStep);
    if (VScrollBar) VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.y, Size.y - 1, VScrollBar->ArStep);
    ScrollDraw();
}

void TScroller::ShowScrollBar(TScrollBar* bar) {
    if (bar == nullptr) return;
    if (GetState(sfActive | sfSelected))
        bar->Show();
    else
        bar->Hide();
}

void TScroller::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        ShowScrollBar(HScrollBar);
        ShowScrollBar(VScrollBar);
    }
}

} // namespace tv
