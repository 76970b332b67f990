/*
 * Draws a window's frame and turns mouse presses on it into window commands or drags. Draw takes
 * the flags, number, title and size limits from the owning window and writes three kinds of row:
 * the top row with border, number, centred title and, while active, the close and zoom icons;
 * middle rows with the two sides and the boxes around framed views; the bottom row with the drag
 * icon. HandleEvent reacts to presses on the cells where Draw put those icons. SetState redraws on
 * any change of the active or dragging state, because those two choose the border style and
 * colours.
 */
#include "tv/windows/frame.hpp"

#include <algorithm>

#include "tv/views/group.hpp"
#include "tv/windows/window.hpp"

namespace tv {
namespace {

// Border characters: single line for passive and dragged windows, double for
// the active one. Each row: left corner, line, right corner.
struct BorderSet {
    char topLeft, top, topRight, side, bottomLeft, bottom, bottomRight;
};
constexpr BorderSet kSingle{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xC4', '\xD9'};
constexpr BorderSet kDouble{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xCD', '\xBC'};

// HandleEvent's click ranges follow where Draw writes these: columns 2..4 for close,
// Size.x-5..Size.x-3 for zoom, the last two cells of the bottom row for the drag icon.
constexpr const char* kCloseIcon = "[~\xFE~]";
constexpr const char* kZoomIcon = "[~\x18~]";
constexpr const char* kUnZoomIcon = "[~\x12~]";
constexpr const char* kDragIcon = "~\xC4\xD9~";

// Draws, on row y of the frame, the single line that runs one cell outside
// every visible view of the owner that asks for a frame (ofFramed), so that
// a group of controls sits in a box with its label on the box's top line.
// The line stays inside the border.
void LineAroundFramedViews(const TGroup& owner, int y, TDrawBuffer& b) {
    const int width = owner.Size.x;
    // Only columns between the two border cells are written, so a framed view at or past the
    // window's edge leaves the border intact; with width 40 only columns 1..38 change.
    auto put = [&](int x, char c) {
        if (x >= 1 && x < width - 1) b.PutChar(x, c);
    };
    for (size_t i = 0; i < owner.Count(); ++i) {
        const TView* v = owner.At(i);
        if (!(v->Options & ofFramed) || !(v->State & sfVisible)) continue;
        // The box runs one cell outside the view: a view at origin (5,3) of size 10x2 gets corners
        // at columns 4 and 15 on rows 2 and 5, and sides on rows 3 and 4.
        const int left = v->Origin.x - 1;
        const int right = v->Origin.x + v->Size.x;
        const int top = v->Origin.y - 1;
        const int bottom = v->Origin.y + v->Size.y;
        if (y == top || y == bottom) {
            for (int x = left + 1; x < right; ++x) put(x, '\xC4');
            put(left, y == top ? '\xDA' : '\xC0');
            put(right, y == top ? '\xBF' : '\xD9');
        } else if (y > top && y < bottom) {
            put(left, '\xB3');
            put(right, '\xB3');
        }
    }
}

} // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

// Null when the frame has no owner or its owner is not a TWindow; every caller checks for that.
TWindow* TFrame::Window() const { return dynamic_cast<TWindow*>(Owner); }

TPalette TFrame::GetPalette() const { return TPalette("\x01\x01\x02\x02\x03"); }

void TFrame::Draw() {
    uint16_t cFrame, cTitle;
    bool active = false;
    // Dragging is tested before the active state, so only an active frame that is not being
    // dragged gets the double border.
    if (State & sfDragging) {
        cFrame = 0x0505;
        cTitle = 0x0005;
    } else if (!(State & sfActive)) {
        cFrame = 0x0101;
        cTitle = 0x0002;
    } else {
        cFrame = 0x0503;
        cTitle = 0x0004;
        active = true;
    }
    cFrame = GetColor(cFrame);
    cTitle = GetColor(cTitle);
    // The low byte of the mapped colour pair is the attribute for the border and blank cells;
    // MoveCStr gets the whole pair for the icons.
    const uint8_t frameAttr = static_cast<uint8_t>(cFrame & 0xFF);
    const BorderSet& set = active ? kDouble : kSingle;
    const int width = Size.x;
    TWindow* w = Window();
    TDrawBuffer b;

    b.MoveChar(0, set.top, frameAttr, width);
    b.PutChar(0, set.topLeft);
    b.PutChar(width - 1, set.topRight);
    // l is the room left for the title: width 40 with close or zoom and number 3 gives 40-10-6-4 =
    // 20. The number goes at width-7 when the zoom icon ends the row, else at width-3, and is
    // shown only below 10.
    int l = width - 10;
    if (w && (w->Flags & (wfClose | wfZoom))) l -= 6;
    if (w && w->Number != wnNoNumber && w->Number < 10) {
        l -= 4;
        const int i = (w->Flags & wfZoom) ? 7 : 3;
        b.PutChar(width - i, static_cast<char>('0' + w->Number));
    }
    if (w) {
        const std::string title = w->GetTitle(l);
        if (!title.empty()) {
            // The title is centred between two blanks, with its length capped at width-10 rather
            // than l: a 4-character title on width 40 starts at column 18, with blanks at 17 and
            // 22.
            const int len = std::max(0, std::min(static_cast<int>(title.size()), width - 10));
            const int i = (width - len) >> 1;
            b.PutChar(i - 1, ' ');
            b.MoveBuf(i, title, static_cast<uint8_t>(cTitle & 0xFF), len);
            b.PutChar(i + len, ' ');
        }
        if (State & sfActive) {
            if (w->Flags & wfClose) b.MoveCStr(2, kCloseIcon, cFrame);
            if (w->Flags & wfZoom) {
                TPoint minSize, maxSize;
                w->SizeLimits(minSize, maxSize);
                // The unzoom icon shows exactly when the size equals the maximum, the same test
                // Zoom uses.
                b.MoveCStr(width - 5, w->Size == maxSize ? kUnZoomIcon : kZoomIcon, cFrame);
            }
        }
    }
    WriteLine(0, 0, Size.x, 1, b);

    for (int y = 1; y < Size.y - 1; ++y) {
        b.MoveChar(0, ' ', frameAttr, width);
        b.PutChar(0, set.side);
        b.PutChar(width - 1, set.side);
        if (Owner != nullptr) LineAroundFramedViews(*Owner, y, b);
        WriteLine(0, y, Size.x, 1, b);
    }

    b.MoveChar(0, set.bottom, frameAttr, width);
    b.PutChar(0, set.bottomLeft);
    b.PutChar(width - 1, set.bottomRight);
    if ((State & sfActive) && w && (w->Flags & wfGrow)) b.MoveCStr(width - 2, kDragIcon, cFrame);
    WriteLine(0, Size.y - 1, Size.x, 1, b);
}

void TFrame::DragWindow(TEvent& event, uint8_t mode) {
    TWindow* w = Window();
    // With no window or no owner there is nothing to drag within, so the event is left as it is.
    if (!w || !w->Owner) return;
    const TRect limits = w->Owner->GetExtent();
    TPoint min, max;
    w->SizeLimits(min, max);
    w->DragView(event, static_cast<uint8_t>(w->DragMode | mode), limits, min, max);
    ClearEvent(event);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    TWindow* w = Window();
    if (event.what != evMouseDown || w == nullptr) return;
    TPoint mouse = MakeLocal(event.mouse.where);
    if (mouse.y == 0) {
        // The pointer is tracked while MouseEvent reports moves, and cmClose is posted only if the
        // last tracked position is still on columns 2..4 of the top row.
        if ((w->Flags & wfClose) && (State & sfActive) && mouse.x >= 2 && mouse.x <= 4) {
            // The close icon acts when the button is released over it.
            do {
                mouse = MakeLocal(event.mouse.where);
            } while (MouseEvent(event, evMouseMove));
            if (mouse.y == 0 && mouse.x >= 2 && mouse.x <= 4) {
                event.what = evCommand;
                event.message = {cmClose, w};
                PutEvent(event);
                ClearEvent(event);
            }
        } else if ((w->Flags & wfZoom) && (State & sfActive) &&
                   ((mouse.x >= Size.x - 5 && mouse.x <= Size.x - 3) || (event.mouse.eventFlags & meDoubleClick))) {
            event.what = evCommand;
            event.message = {cmZoom, w};
            PutEvent(event);
            ClearEvent(event);
        } else if (w->Flags & wfMove) {
            DragWindow(event, dmDragMove);
        }
    } else if ((State & sfActive) && mouse.x >= Size.x - 2 && mouse.y >= Size.y - 1) {
        if (w->Flags & wfGrow) DragWindow(event, dmDragGrow);
    }
}

void TFrame::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Active and dragging each change the border style, colours and icons, so either one redraws
    // the frame.
    if (aState & (sfActive | sfDragging)) DrawView();
}

} // namespace tv
