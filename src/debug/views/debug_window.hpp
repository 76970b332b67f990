#pragma once
// What every debugger window shares: a tileable window without a number,
// with its help context, counted among the desktop's windows, closed by
// Close all like the others, that tells the application when it closes so
// that whoever keeps a pointer to it lets go.

#include <cstdint>
#include <string>

#include "tv/windows/window.hpp"

namespace kestrel {

class TDebugWindow : public tv::TWindow {
public:
    TDebugWindow(const tv::TRect& bounds, std::string title, uint16_t helpContext);
    ~TDebugWindow() override;

    void HandleEvent(tv::TEvent& event) override;
    // Broadcasts cmDebugWindowClosed (this window as the info) first.
    void Close() override;
};

} // namespace kestrel
