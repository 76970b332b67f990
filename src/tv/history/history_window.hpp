#pragma once
// The drop-down window of a history list, run modally below its input line.
// A click outside it closes it like Esc.

#include <cstdint>
#include <string>

#include "tv/windows/window.hpp"

namespace tv {

class THistoryViewer;

class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, uint8_t historyId);

    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The entry chosen.
    std::string GetSelection();

    THistoryViewer* Viewer = nullptr;
};

} // namespace tv
