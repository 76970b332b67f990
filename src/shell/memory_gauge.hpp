#pragma once
// The heap gauge at the right end of the status line: free bytes, percent
// free or percent used, switched by a double click.

#include <cstdint>
#include <string>

#include "shell/status_text_view.hpp"

namespace kestrel {

class TMemoryGauge : public TStatusTextView {
public:
    explicit TMemoryGauge(const tv::TRect& bounds);

    void Draw() override;
    // Refreshes the text when the free heap changed; called every idle cycle.
    void Update();

    uint8_t GaugeMode = 0;                   // 0 bytes free, 1 percent free, 2 percent used
    static constexpr int32_t kNotShown = -1; // no free-memory figure is negative
    int32_t LastMemAvail = kNotShown;        // the value shown last
    std::string GaugeText;

    // The text for a free-heap value in a mode, for a view of this width.
    static std::string FormatGauge(uint8_t mode, int32_t memAvail, int32_t heapLimit, int width);

protected:
    void DoubleClicked() override;
};

} // namespace kestrel
