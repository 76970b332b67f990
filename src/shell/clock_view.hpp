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
