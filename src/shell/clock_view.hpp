#pragma once
// The clock at the right end of the menu bar, in 24-hour or 12-hour form,
// switched by a double click.

#include <cstdint>
#include <string>

#include "shell/status_text_view.hpp"

namespace kestrel {

class TClockView : public TStatusTextView {
public:
    TClockView(const tv::TRect& bounds, bool twelveHour);

    virtual std::string FormatTime(int hour, int minute, int second) const;
    virtual void Update();
    // How long until the time shown next changes, a little after the tick
    // so that the update that wakes then finds the new second.
    int MillisecondsToNextChange() const;
    void Draw() override;

    std::string TimeText;
    uint16_t LastHour = 0xFFFF;
    uint16_t LastMinute = 0xFFFF;
    uint16_t LastSecond = 0xFFFF;
    bool TwelveHour;
    uint8_t RefreshSeconds = 1;

protected:
    void DoubleClicked() override;
};

} // namespace kestrel
