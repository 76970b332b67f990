/*
 * Implements the scroll bar. Every change to Value, Min and Max goes through SetParams, which
 * redraws the bar and sends cmScrollBarChanged to the owner only when Value moves. A mouse press
 * is sorted by PartAt into a part. RepeatPart handles an arrow or page part and steps while the
 * button auto-repeats. TrackIndicator handles the indicator: it draws it at the mouse through
 * trackPos_ and sets Value only on release. Keys and wheel notches also end in SetValue.
 */
#include "tv/controls/scroll_bar.hpp"

#include <algorithm>

#include "tv/controls/control_keys.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"

namespace tv {
namespace {

constexpr const char* kVerticalChars = "\x1E\x1F\xB1\xFE\xB2";
constexpr const char* kHorizontalChars = "\x11\x10\xB1\xFE\xB2";

} // namespace

// Shared by all scroll bars. One wheel notch moves Value by WheelSteps * ArStep, for example 3
// with the default ArStep of 1.
int TScrollBar::WheelSteps = 3;

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // chars_ is picked only here from the width given, but Vertical() reads Size.x again on every
    // call.
    if (Vertical()) {
        GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        chars_ = kVerticalChars;
    } else {
        GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        chars_ = kHorizontalChars;
    }
    // Adds wheel events to what the bar receives, so that the evMouseWheel case of HandleEvent is
    // reached.
    EventMask |= evMouseWheel;
}

TPalette TScrollBar::GetPalette() const { return TPalette("\x04\x05\x05"); }

// The minimum of 3 keeps room for both arrows and one cell between them, which the arithmetic in
// GetPos and DrawPos relies on.
int TScrollBar::GetSize() const { return std::max(3, Vertical() ? Size.y : Size.x); }

int TScrollBar::GetPos() const {
    const int r = Max - Min;
    if (r == 0) return 1;
    // Maps Value onto cells 1 .. size - 2, rounding to nearest. With Min 0, Max 100, Value 50 and
    // size 12: (50 * 9 + 50) / 100 = 5, plus 1 gives cell 6. An empty range puts the indicator in
    // cell 1.
    return static_cast<int>((static_cast<long>(Value - Min) * (GetSize() - 3) + (r >> 1)) / r) + 1;
}

// While the indicator is dragged, trackPos_ holds its position under the mouse, so it is drawn
// there before Value changes.
void TScrollBar::Draw() { DrawPos(trackPos_ >= 0 ? trackPos_ : GetPos()); }

void TScrollBar::DrawPos(int pos) {
    TDrawBuffer b;
    // s is the index of the last cell, where the second arrow goes.
    const int s = GetSize() - 1;
    const uint8_t arrows = static_cast<uint8_t>(GetColor(2));
    b.MoveChar(0, chars_[0], arrows, 1);
    // With an empty range the page area is filled with the empty-bar character and no indicator is
    // drawn.
    if (Max == Min) {
        b.MoveChar(1, chars_[4], static_cast<uint8_t>(GetColor(1)), s - 1);
    } else {
        b.MoveChar(1, chars_[2], static_cast<uint8_t>(GetColor(1)), s - 1);
        b.MoveChar(pos, chars_[3], static_cast<uint8_t>(GetColor(3)), 1);
    }
    b.MoveChar(s, chars_[1], arrows, 1);
    // One cell per row for a vertical bar: the buffer is read as a block.
    WriteBuf(0, 0, Size.x, Size.y, b);
}

int TScrollBar::ScrollStep(int part) {
    // Bit 1 of the part picks a page or an arrow step, and bit 0 picks the direction. So part 3
    // gives +PgStep and part 4 gives -ArStep; vertical parts follow the same pattern because they
    // are offset by 4.
    const int step = (part & 2) ? PgStep : ArStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

void TScrollBar::Clicked() { Message(Owner, evBroadcast, cmScrollBarClicked, this); }

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
    // Max is raised to Min and value is clamped into the range, so Min <= Value <= Max holds
    // afterwards.
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    const int oldValue = Value;
    // Redraws only on a real change, and tells the owner only when Value itself moved. A range
    // change that leaves Value alone sends nothing.
    if (oldValue != value || Min != min || Max != max) {
        Value = value;
        Min = min;
        Max = max;
        DrawView();
        if (oldValue != value) ScrollDraw();
    }
    // Steps affect nothing drawn, so they are stored without a redraw.
    PgStep = pgStep;
    ArStep = arStep;
}

void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }

void TScrollBar::SetStep(int pgStep, int arStep) { SetParams(Value, Min, Max, pgStep, arStep); }

void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

// The part under the mouse (local coordinates), or -1 outside the bar and
// the cells around it.
int TScrollBar::PartAt(TPoint mouse, int indicatorPos) const {
    TRect extent = GetExtent();
    // The region reaches one cell past the bar on every side, so a press just beside it still maps
    // to a part through the comparisons below.
    extent.Grow(1, 1);
    if (!extent.Contains(mouse)) return -1;
    const int mark = Vertical() ? mouse.y : mouse.x;
    if (mark == indicatorPos) return sbIndicator;
    int part;
    // Cell 0 is the first arrow. Cells before the indicator page back, cells up to size - 2 page
    // forward, and the rest is the second arrow.
    if (mark < 1)
        part = sbLeftArrow;
    else if (mark < indicatorPos)
        part = sbPageLeft;
    else if (mark < GetSize() - 1)
        part = sbPageRight;
    else
        part = sbRightArrow;
    // Vertical parts are the horizontal ones plus 4, as in the part enum.
    return Vertical() ? part + 4 : part;
}

void TScrollBar::RepeatPart(TEvent& event, int part) {
    do {
        // Steps only while the mouse stays over the part first pressed. The indicator position is
        // read again each time because stepping moves it. The loop ends when MouseEvent returns
        // false.
        if (PartAt(MakeLocal(event.mouse.where), GetPos()) == part) SetValue(Value + ScrollStep(part));
    } while (MouseEvent(event, evMouseAuto));
}

void TScrollBar::TrackIndicator(TEvent& event) {
    TRect extent = GetExtent();
    extent.Grow(1, 1);
    const int s = GetSize() - 1;
    int p = GetPos();
    bool tracking = false;
    do {
        const TPoint mouse = MakeLocal(event.mouse.where);
        tracking = extent.Contains(mouse);
        // Inside the region the indicator follows the mouse, clamped to cells 1 .. s - 1. Outside
        // it goes back to the position of the current Value.
        const int i = tracking ? std::clamp(Vertical() ? mouse.y : mouse.x, 1, std::max(1, s - 1)) : GetPos();
        if (i != p) {
            p = i;
            trackPos_ = p;
            DrawView();
        }
    } while (MouseEvent(event, evMouseMove));
    // Clearing trackPos_ before the redraw makes Draw use GetPos again.
    trackPos_ = -1;
    DrawView();
    // Value is set only when the drag ended inside the region, and s > 2 keeps span above zero.
    // This is the inverse of GetPos: with size 12 (s 11, span 9), Min 0, Max 100 and a release at
    // cell 6, (5 * 100 + 4) / 9 = 56.
    if (tracking && s > 2) {
        const int span = s - 2;
        SetValue(static_cast<int>((static_cast<long>(p - 1) * (Max - Min) + (span >> 1)) / span) + Min);
    }
}

bool TScrollBar::HandleKey(uint16_t keyCode) {
    // part stays sbIndicator for the keys that jump straight to Min or Max instead of stepping.
    int part = sbIndicator;
    int target = Value;
    if (!Vertical()) {
        switch (CtrlToArrow(keyCode)) {
        case kbLeft: part = sbLeftArrow; break;
        case kbRight: part = sbRightArrow; break;
        case kbCtrlLeft: part = sbPageLeft; break;
        case kbCtrlRight: part = sbPageRight; break;
        case kbHome: target = Min; break;
        case kbEnd: target = Max; break;
        default: return false;
        }
    } else {
        switch (CtrlToArrow(keyCode)) {
        case kbUp: part = sbUpArrow; break;
        case kbDown: part = sbDownArrow; break;
        case kbPgUp: part = sbPageUp; break;
        case kbPgDn: part = sbPageDown; break;
        case kbCtrlPgUp: target = Min; break;
        case kbCtrlPgDn: target = Max; break;
        default: return false;
        }
    }
    // cmScrollBarClicked goes out before Value changes, in the same order as for a mouse press.
    Clicked();
    if (part != sbIndicator) target = Value + ScrollStep(part);
    SetValue(target);
    return true;
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        // Sent for every press, even one that lands outside all parts.
        Clicked();
        const int part = PartAt(MakeLocal(event.mouse.where), GetPos());
        if (part == sbIndicator)
            TrackIndicator(event);
        else if (part >= 0)
            RepeatPart(event, part);
        ClearEvent(event);
        break;
    }
    case evMouseWheel: {
        const int steps = WheelSteps * ArStep;
        // Wheel up moves towards Min.
        SetValue(Value + ((event.mouse.wheel & mwUp) ? -steps : steps));
        ClearEvent(event);
        break;
    }
    case evKeyDown:
        // Keys are taken only while the bar is visible, so a hidden bar leaves them to other
        // views.
        if ((State & sfVisible) && HandleKey(event.keyDown.keyCode)) ClearEvent(event);
        break;
    default: break;
    }
}

} // namespace tv
