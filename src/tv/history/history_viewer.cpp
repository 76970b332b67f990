/*
 * Shows one history list through HistoryStr by index and ends the modal run of its window: cmOK
 * for Enter or a double click, cmCancel for Esc or a cmCancel command, and every other event goes
 * to TListViewer.
 */
#include "tv/history/history_viewer.hpp"

#include <algorithm>

#include "tv/controls/scroll_bar.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"

namespace tv {

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, uint8_t historyId)
    : TListViewer(bounds, 1, hScrollBar, vScrollBar), HistoryId(historyId) {
    SetRange(HistoryCount(historyId));
    // The first entry is what the input line holds already.
    if (Range > 1) FocusItem(1);
    // The horizontal range lets the widest entry scroll into view with three columns to spare, so
    // a widest entry of 50 in a viewer 30 wide gives a range from 0 to 23.
    if (HScrollBar != nullptr) HScrollBar->SetRange(0, HistoryWidth() - Size.x + 3);
}

TPalette THistoryViewer::GetPalette() const { return TPalette("\x06\x06\x07\x06\x06"); }

std::string THistoryViewer::GetText(int item, int maxChars) {
    return HistoryStr(HistoryId, item).substr(0, static_cast<size_t>(std::max(0, maxChars)));
}

// Reads every entry of the list on each call.
int THistoryViewer::HistoryWidth() const {
    int width = 0;
    for (int i = 0; i < HistoryCount(HistoryId); ++i)
        width = std::max(width, static_cast<int>(HistoryStr(HistoryId, i).size()));
    return width;
}

void THistoryViewer::HandleEvent(TEvent& event) {
    if ((event.what == evMouseDown && (event.mouse.eventFlags & meDoubleClick)) ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
        EndModal(cmOK);
        ClearEvent(event);
    } else if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
               (event.what == evCommand && event.message.command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
    } else {
        TListViewer::HandleEvent(event);
    }
}

} // namespace tv
