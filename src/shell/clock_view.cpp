#include "shell/clock_view.hpp"

#include "sys/clock.hpp"
#include "util/number_text.hpp"

namespace kestrel {
namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + IntToStr(n); }
std::string PaddedHour(int h) { return (h < 10 ? " " : "") + IntToStr(h); }

} // namespace

TClockView::TClockView(const tv::TRect& bounds, bool twelveHour) : TStatusTextView(bounds), TwelveHour(twelveHour) {}

std::string TClockView::FormatTime(int hour, int minute, int second) const {
    const std::string ms = ":" + TwoDigits(minute) + ":" + TwoDigits(second);
    if (TwelveHour) {
        const char* suffix = hour < 12 ? "am" : "pm";
        int h = hour % 12;
        if (h == 0) h = 12;
        return PaddedHour(h) + ms + suffix;
    }
    return "  " + PaddedHour(hour) + ms;
}

void TClockView::Update() {
    const TimeOfDay t = GetTime();
    const uint16_t second = static_cast<uint16_t>(t.second);
    if (static_cast<uint16_t>(second - LastSecond) < RefreshSeconds) return;
    LastHour = static_cast<uint16_t>(t.hour);
    LastMinute = static_cast<uint16_t>(t.minute);
    LastSecond = second;
    TimeText = FormatTime(t.hour, t.minute, t.second);
    if (TimeText.size() > 12) TimeText.resize(12);
    DrawView();
}

int TClockView::MillisecondsToNextChange() const {
    // The time of day comes in hundredths: wake one of them late rather than
    // early, where the second would not yet have turned.
    constexpr int kMargin = 10;
    const TimeOfDay t = GetTime();
    return (100 - t.hundredths) * 10 + kMargin;
}

void TClockView::Draw() { DrawRow(TimeText, static_cast<uint8_t>(GetColor(1))); }

void TClockView::DoubleClicked() {
    TwelveHour = !TwelveHour;
    // Force the refresh even within the same second.
    LastSecond = 0xFFFF;
    Update();
}

} // namespace kestrel
