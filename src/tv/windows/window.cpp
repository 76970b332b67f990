/*
 * Implements a group with a frame, a title and a number, which moves, resizes, zooms and closes
 * itself in answer to commands. The constructor creates the frame through InitFrame and keeps a
 * pointer to it in Frame. SetState ties selection to the active state of both window and frame and
 * to the window commands that are enabled. Zoom swaps between the saved ZoomRect and the largest
 * size that SizeLimits allows.
 */
#include "tv/windows/window.hpp"

#include "tv/controls/scroll_bar.hpp"
#include "tv/keys.hpp"
#include "tv/windows/frame.hpp"

namespace tv {

TPoint TWindow::MinWinSize{16, 6};

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(bounds), ZoomRect(GetBounds()), Number(number), Title(std::move(title)) {
    // Windows get a shadow, can be selected, and come to the top when selected.
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    CreateFrame();
}

void TWindow::CreateFrame() {
    // A second call does nothing, so a window never gets two frames; if InitFrame returns null the
    // window has none.
    if (Frame != nullptr) return;
    if (auto f = InitFrame(GetExtent())) Frame = Insert(std::move(f));
}

std::unique_ptr<TFrame> TWindow::InitFrame(TRect r) { return std::make_unique<TFrame>(r); }

void TWindow::Close() {
    // Nothing happens when Valid refuses cmClose; Frame is set to null before Destroy so the
    // window keeps no pointer to its frame.
    if (Valid(cmClose)) {
        Frame = nullptr;
        Destroy();
    }
}

TPalette TWindow::GetPalette() const {
    // Any Palette value other than the cyan and gray ones falls back to the default mapping.
    switch (Palette) {
    case wpCyanWindow: return TPalette("\x10\x11\x12\x13\x14\x15\x16\x17");
    case wpGrayWindow: return TPalette("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F");
    default: return TPalette("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F");
    }
}

// The size limit is ignored; the frame caps the title length itself.
std::string TWindow::GetTitle(int) { return Title; }

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmResize:
            if (Flags & (wfMove | wfGrow)) {
                // Without an owner the window is limited to its own bounds. The drag mode is
                // DragMode plus whichever of move and grow the flags allow.
                const TRect limits = Owner ? Owner->GetExtent() : GetBounds();
                TPoint min, max;
                SizeLimits(min, max);
                DragView(event, static_cast<uint8_t>(DragMode | (Flags & (wfMove | wfGrow))), limits, min, max);
                ClearEvent(event);
            }
            break;
        case cmClose:
            // A null infoPtr means the command is for whichever window receives it. A modal window
            // posts cmCancel instead of closing itself.
            if ((Flags & wfClose) && (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
                ClearEvent(event);
                if (!(State & sfModal)) {
                    Close();
                } else {
                    TEvent cancel = TEvent::Command(cmCancel);
                    PutEvent(cancel);
                }
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) && (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default: break;
        }
    } else if (event.what == evKeyDown) {
        switch (event.keyDown.keyCode) {
        case kbTab:
            FocusNext(false);
            ClearEvent(event);
            break;
        case kbShiftTab:
            FocusNext(true);
            ClearEvent(event);
            break;
        default: break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.InfoWord() == Number && (Options & ofSelectable)) {
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (aState & sfSelected) {
        // Selecting makes the window and its frame active. cmNext and cmPrev are always enabled or
        // disabled with it; a window with only wfMove and wfClose adds cmResize and cmClose.
        SetState(sfActive, enable);
        if (Frame) Frame->SetState(sfActive, enable);
        TCommandSet windowCommands{cmNext, cmPrev};
        if (Flags & (wfGrow | wfMove)) windowCommands += cmResize;
        if (Flags & wfClose) windowCommands += cmClose;
        if (Flags & wfZoom) windowCommands += cmZoom;
        SetCmdState(windowCommands, enable);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    // The maximum comes from TView, but the minimum is always MinWinSize, 16 by 6 unless changed.
    min = MinWinSize;
}

TScrollBar* TWindow::StandardScrollBar(uint16_t options) {
    const TRect r = GetExtent();
    // On a 40x10 extent the vertical bar is (39,1,40,9), inside the right border between the
    // corners; the horizontal bar is (2,9,38,10), on the bottom border.
    const TRect bounds = (options & sbVertical) ? TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                                : TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* bar = Insert(std::make_unique<TScrollBar>(bounds));
    // ofPostProcess lets the bar see keys after the focused view.
    if (options & sbHandleKeyboard) bar->Options |= ofPostProcess;
    return bar;
}

void TWindow::Zoom() {
    TPoint minSize, maxSize;
    SizeLimits(minSize, maxSize);
    // Below the maximum size the bounds are saved and the window fills (0,0) to maxSize; at the
    // maximum it returns to the saved bounds.
    if (Size != maxSize) {
        ZoomRect = GetBounds();
        Locate({0, 0, maxSize.x, maxSize.y});
    } else {
        Locate(ZoomRect);
    }
}

} // namespace tv
