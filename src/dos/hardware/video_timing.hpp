#pragma once
// The beam of a VGA at 70 frames a second (449 lines of which 400 are
// shown, as in mode 13h and the text modes), run from the host's clock, for
// input status register 1 (port 3DAh). Programs wait for the vertical retrace
// to draw without tearing or to time themselves at 70 Hz; following the clock
// makes those loops end within a frame and run at the card's pace.

#include <chrono>
#include <cstdint>

namespace kestrel::dos {

namespace video_status {
inline constexpr uint8_t kDisplayDisabled = 0x01; // between lines or frames
inline constexpr uint8_t kVerticalRetrace = 0x08;
} // namespace video_status

// Port 3DAh at a time on the host's clock.
uint8_t VideoInputStatus(std::chrono::nanoseconds time);

} // namespace kestrel::dos
