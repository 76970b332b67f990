#pragma once
// Turns xterm mouse reports into the mouse state a program wants: where
// the pointer is and which buttons are held now. Terminals report one button
// per event, so the held set is tracked across reports.

#include <cstdint>
#include <optional>

#include "term/input.hpp"

namespace term {

class MouseDecoder {
public:
    // An SGR report (ESC [ < button ; column ; row M or m), 1-based position.
    std::optional<MouseReport> SgrReport(int button, int column, int row, bool released);
    // A legacy X10 report (ESC [ M followed by three bytes, each offset by 32).
    std::optional<MouseReport> X10Report(uint8_t button, uint8_t column, uint8_t row);

    uint8_t ButtonsHeld() const { return buttons_; }

private:
    std::optional<MouseReport> Report(int button, int column, int row, bool released);

    uint8_t buttons_ = 0;
};

} // namespace term
