/*
 * Draws and runs a push button. DrawState paints the face rows with a shadow column and a bottom
 * shadow row, picking colours from the disabled, active, selected and default state; on marker
 * screens, brackets and marker characters replace the shadow glyphs. Clicks are followed by
 * TrackMouse until release, keys match the hot key or Space, and broadcasts keep the default role
 * and the disabled state in step with the command set. Press broadcasts cmRecordHistory, then
 * queues or broadcasts the command.
 */
#include "tv/controls/button.hpp"

#include <algorithm>

#include "tv/controls/control_keys.hpp"
#include "tv/views/group.hpp"

namespace tv {
namespace {

// Right edge of the first row, right edge below it, and the bottom shadow.
constexpr char kShadows[] = "\xDC\xDB\xDF";
// Shown instead of colours on a monochrome screen: focused, default, normal.
constexpr char kMarkers[] = "\xAF\xAE\x10\x11  ";

} // namespace

TButton::TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(std::move(title)), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    // The cmCommandSetChanged broadcast later keeps this state in step with the command set.
    if (!CommandEnabled(command)) State |= sfDisabled;
}

TPalette TButton::GetPalette() const { return TPalette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F"); }

void TButton::Draw() { DrawState(down_); }

void TButton::DrawTitle(TDrawBuffer& b, int s, int i, uint16_t colors, bool down) const {
    int l = 1;
    // Centred unless left-justified, and never before column 1: with s = 11 and a CStrLen of 6,
    // (11 - 6 - 1) / 2 gives offset 2 from i.
    if (!(Flags & bfLeftJust)) l = std::max(1, (s - CStrLen(Title) - 1) / 2);
    b.MoveCStr(i + l, Title, colors);
    if (ShowMarkers && !down) {
        // Picks a marker pair by offset: 0 when selected, 2 when default, 4 otherwise. The pair is
        // drawn at columns 0 and s.
        const int off = (State & sfSelected) ? 0 : (AmDefault ? 2 : 4);
        b.PutChar(0, kMarkers[off]);
        b.PutChar(s, kMarkers[off + 1]);
    }
}

void TButton::DrawState(bool down) {
    uint16_t cButton;
    if (State & sfDisabled) {
        cButton = GetColor(0x0404);
    } else {
        cButton = GetColor(0x0501);
        if (State & sfActive) {
            if (State & sfSelected)
                cButton = GetColor(0x0703);
            else if (AmDefault)
                cButton = GetColor(0x0602);
        }
    }
    const uint8_t cShadow = static_cast<uint8_t>(GetColor(8));
    const int s = Size.x - 1;
    // Example: heights 2 and 3 both put the title on row 0, and height 4 puts it on row 1.
    const int titleRow = Size.y / 2 - 1;
    char bottom = ' ';
    TDrawBuffer b;
    // Every row but the last is a face row; the last row is the shadow row.
    for (int y = 0; y <= Size.y - 2; ++y) {
        b.MoveChar(0, ' ', static_cast<uint8_t>(cButton), Size.x);
        b.PutAttribute(0, cShadow);
        int i;
        // Pressed, the face moves one column right: column 1 takes the shadow colour, the title
        // starts at 2, and there is no right shadow.
        if (down) {
            b.PutAttribute(1, cShadow);
            i = 2;
        } else {
            b.PutAttribute(s, cShadow);
            if (!ShowMarkers) {
                b.PutChar(s, kShadows[y == 0 ? 0 : 1]);
                // The bottom glyph is set only by an unpressed row without markers; otherwise the
                // shadow row stays blank.
                bottom = kShadows[2];
            }
            i = 1;
        }
        if (y == titleRow) DrawTitle(b, s, i, cButton, down);
        if (ShowMarkers && !down) {
            b.PutChar(1, '[');
            b.PutChar(s - 1, ']');
        }
        WriteLine(0, y, Size.x, 1, b);
    }
    // The shadow row has two blank cells, then s - 1 cells of the bottom glyph, so it sits one
    // column right of the face.
    b.MoveChar(0, ' ', cShadow, 2);
    b.MoveChar(2, bottom, cShadow, s - 1);
    WriteLine(0, Size.y - 1, Size.x, 1, b);
}

// Leaves out the first and last columns and the bottom shadow row.
TRect TButton::ClickRect() const {
    TRect r = GetExtent();
    r.a.x++;
    r.b.x--;
    r.b.y--;
    return r;
}

void TButton::TrackMouse(TEvent& event) {
    TRect area = ClickRect();
    // Widened back by one column, so the right shadow column counts while tracking.
    area.b.x++;
    bool down = false;
    do {
        const bool inside = area.Contains(MakeLocal(event.mouse.where));
        // Redraws only when the pointer crosses the edge. Press fires only if the button was
        // released inside.
        if (inside != down) {
            down = inside;
            down_ = down;
            DrawView();
        }
    } while (MouseEvent(event, evMouseMove));
    down_ = false;
    DrawView();
    if (down) Press();
}

void TButton::HandleEvent(TEvent& event) {
    // A press outside ClickRect is cleared before the base handler and the switch see it.
    if (event.what == evMouseDown && !ClickRect().Contains(MakeLocal(event.mouse.where))) ClearEvent(event);
    TView::HandleEvent(event);

    switch (event.what) {
    case evMouseDown:
        if (!(State & sfDisabled)) TrackMouse(event);
        ClearEvent(event);
        break;
    case evKeyDown: {
        // A plain letter matches the hot key only in the post-process phase.
        const bool postProcess = Owner != nullptr && Owner->phase == Phase::phPostProcess;
        if (MatchesHotKey(HotKey(Title), event.keyDown.keyCode, postProcess) ||
            ((State & sfFocused) && event.keyDown.CharCode() == ' ')) {
            if (!(State & sfDisabled)) Press();
            ClearEvent(event);
        }
        break;
    }
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            if (AmDefault && !(State & sfDisabled)) {
                Press();
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (Flags & bfDefault) {
                // Another button's cmGrabDefault takes the role away, and cmReleaseDefault gives
                // it back; only the bfDefault button listens.
                AmDefault = event.message.command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged:
            // Equal values mean the disabled flag is out of step with the command set.
            if (GetState(sfDisabled) == CommandEnabled(Command)) {
                SetState(sfDisabled, !CommandEnabled(Command));
                DrawView();
            }
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void TButton::MakeDefault(bool enable) {
    // The bfDefault button never broadcasts. Other buttons broadcast to the owner so that the
    // bfDefault button yields or takes the role back.
    if (Flags & bfDefault) return;
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive)) {
        if (!enable) {
            // Losing selection or activity also drops focus and the default role.
            State &= static_cast<uint16_t>(~sfFocused);
            MakeDefault(false);
        }
        DrawView();
    }
    if (aState & sfFocused) MakeDefault(enable);
}

void TButton::Press() {
    // History is recorded before the command goes out.
    Message(Owner, evBroadcast, cmRecordHistory, nullptr);
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        PutEvent(TEvent::Command(Command, this));
    }
}

} // namespace tv
