/*
 * Draws the history icon beside its input line, and on a click or Down runs a modal THistoryWindow
 * over the owner, copying the entry chosen into the input line. Events do nothing more while Link
 * or Owner is null. Building the window and recording go through the virtual InitHistoryWindow and
 * RecordHistory, so a subclass can replace either one.
 */
#include "tv/history/history.hpp"

#include "tv/controls/control_keys.hpp"
#include "tv/controls/input_line.hpp"
#include "tv/history/history_list.hpp"
#include "tv/history/history_window.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"

namespace tv {
namespace {

constexpr const char* kIcon = "\xDE~\x19~\xDD";
// Rows of entries the drop-down shows below the input line.
constexpr int kDropDownRows = 7;

} // namespace

// With ofPostProcess the button also sees events after the focused view has had them, so Down
// typed in the input line can reach it; the broadcast mask lets it hear cmReleasedFocus and
// cmRecordHistory.
THistory::THistory(const TRect& bounds, TInputLine* link, uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette THistory::GetPalette() const { return TPalette("\x16\x17"); }

void THistory::Draw() {
    TDrawBuffer b;
    b.MoveCStr(0, kIcon, GetColor(0x0102));
    WriteLine(0, 0, Size.x, Size.y, b);
}

std::unique_ptr<THistoryWindow> THistory::InitHistoryWindow(const TRect& bounds) {
    auto w = std::make_unique<THistoryWindow>(bounds, HistoryId);
    w->HelpCtx = Link->HelpCtx;
    return w;
}

void THistory::RecordHistory(std::string_view text) { HistoryAdd(HistoryId, text); }

// The current text is recorded first, so it becomes entry 0, which the viewer skips over. The
// window covers the input line widened by a column on each side, from a row above it to
// kDropDownRows below, is clipped to the owner and is then made one row shorter.
void THistory::DropDown() {
    RecordHistory(Link->Data);
    TRect r = Link->GetBounds();
    r.a.x--;
    r.b.x++;
    r.a.y--;
    r.b.y += kDropDownRows;
    r.Intersect(Owner->GetExtent());
    r.b.y--;
    auto window = InitHistoryWindow(r);
    if (!window) return;
    if (Owner->ExecView(window.get()) == cmOK) {
        Link->SetText(window->GetSelection());
        Link->DrawView();
    }
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (Link == nullptr || Owner == nullptr) return;
    const bool keyOpens =
        event.what == evKeyDown && CtrlToArrow(event.keyDown.keyCode) == kbDown && (Link->State & sfFocused);
    if (event.what == evMouseDown || keyOpens) {
        // The list opens only when the input line takes the focus, but the event is cleared either
        // way.
        if (Link->Focus()) DropDown();
        ClearEvent(event);
    } else if (event.what == evBroadcast &&
               ((event.message.command == cmReleasedFocus && event.message.infoPtr == Link) ||
                event.message.command == cmRecordHistory)) {
        RecordHistory(Link->Data);
    }
}

} // namespace tv
