/*
 * Shows the free heap on the status line as bytes, percent free or percent used. Update rebuilds
 * the text only when MemAvail changed, and a double click cycles the mode and resets the
 * remembered value so that Update redraws.
 */
#include "shell/memory_gauge.hpp"

#include "sys/heap_budget.hpp"
#include "util/number_text.hpp"

namespace kestrel {

TMemoryGauge::TMemoryGauge(const tv::TRect& bounds) : TStatusTextView(bounds) { GrowMode = tv::gfGrowAll; }

std::string TMemoryGauge::FormatGauge(uint8_t mode, int32_t memAvail, int32_t heapLimit, int width) {
    if (mode == 0) {
        std::string digits = IntToStr(memAvail);
        if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
        return digits;
    }
    // The percent is truncated: 30000 free of 120000 gives p 25, so the text is "Free: 25%" or
    // "Used: 75%". The blanks pad the number to three digits.
    const int p = heapLimit > 0 ? static_cast<int>(static_cast<double>(memAvail) * 100.0 / heapLimit) : 0;
    const int shown = mode == 1 ? p : 100 - p;
    const std::string number = IntToStr(shown);
    const std::string blanks = shown < 10 ? "  " : (shown < 100 ? " " : "");
    return (mode == 1 ? "Free:" : "Used:") + blanks + number + "%";
}

void TMemoryGauge::Update() {
    const int32_t avail = MemAvail();
    if (avail == LastMemAvail) return;
    LastMemAvail = avail;
    GaugeText = FormatGauge(GaugeMode, avail, HeapLimit(), Size.x);
    DrawView();
}

void TMemoryGauge::Draw() { DrawRow(GaugeText, static_cast<uint8_t>(GetColor(LowMemory() ? 4 : 3))); }

void TMemoryGauge::DoubleClicked() {
    GaugeMode = GaugeMode >= 2 ? 0 : static_cast<uint8_t>(GaugeMode + 1);
    LastMemAvail = kNotShown;
    Update();
}

} // namespace kestrel
