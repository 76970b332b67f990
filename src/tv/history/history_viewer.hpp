#pragma once
// The list of a history window: the entries of one history list, the most
// recent on top. Enter or a double click chooses the focused entry (cmOK),
// Esc gives cmCancel.

#include <cstdint>

#include "tv/controls/list_viewer.hpp"

namespace tv {

class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, uint8_t historyId);

    TPalette GetPalette() const override;
    std::string GetText(int item, int maxChars) override;
    void HandleEvent(TEvent& event) override;
    // The widest entry.
    int HistoryWidth() const;

    uint8_t HistoryId;
};

} // namespace tv
