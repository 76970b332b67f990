/*
 * Puts a THistoryViewer one cell inside the window's border, with scroll bars that handle keys.
 * GetSelection reads the viewer's focused entry, at most 255 characters, and is empty when no
 * viewer is set.
 */
#include "tv/history/history_window.hpp"

#include "tv/controls/scroll_bar.hpp"
#include "tv/history/history_viewer.hpp"

namespace tv {

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId) : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = Insert(std::make_unique<THistoryViewer>(r, h, v, historyId));
}

TPalette THistoryWindow::GetPalette() const { return TPalette("\x13\x13\x15\x18\x17\x13\x14"); }

void THistoryWindow::HandleEvent(TEvent& event) {
    // Only while the window is modal does a press outside it end the run with cmCancel, so
    // DropDown copies nothing.
    if (event.what == evMouseDown && (State & sfModal) && !MouseInView(event.mouse.where)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
}

std::string THistoryWindow::GetSelection() {
    return Viewer != nullptr ? Viewer->GetText(Viewer->Focused, 255) : std::string();
}

} // namespace tv
