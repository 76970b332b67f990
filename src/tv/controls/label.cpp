/*
 * Draws a label's marked text and selects the linked control on a click or the hot key. It listens
 * to focus broadcasts so it lights up while the link has the focus. Pre- and post-processing let
 * its hot key act while another view has the focus.
 */
#include "tv/controls/label.hpp"

#include "tv/controls/control_keys.hpp"
#include "tv/views/group.hpp"

namespace tv {

TLabel::TLabel(const TRect& bounds, std::string text, TView* link) : TStaticText(bounds, std::move(text)), Link(link) {
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette TLabel::GetPalette() const { return TPalette("\x07\x08\x09\x09"); }

void TLabel::Draw() {
    const uint16_t color = Light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(color), Size.x);
    b.MoveCStr(1, Text, color);
    if (ShowMarkers) b.PutChar(0, Light ? '\x10' : ' ');
    WriteLine(0, 0, Size.x, 1, b);
}

void TLabel::SelectLink() {
    // Does nothing without a link, or when the link cannot be selected or is disabled.
    if (Link != nullptr && (Link->Options & ofSelectable) && !(Link->State & sfDisabled)) Link->Select();
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        SelectLink();
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        // The bare letter counts only in the post-process phase. Before that only Alt plus the
        // letter does, so letters typed into the focused control are not taken.
        const bool postProcess = Owner != nullptr && Owner->phase == Phase::phPostProcess;
        if (MatchesHotKey(HotKey(Text), event.keyDown.keyCode, postProcess)) {
            SelectLink();
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && Link != nullptr &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // Light follows the link's focus state on each focus broadcast.
        Light = (Link->State & sfFocused) != 0;
        DrawView();
    }
}

} // namespace tv
