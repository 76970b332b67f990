#pragma once
// A mouse report from the terminal as the machine's mouse takes it: the
// terminal cell under the pointer and the buttons held after the report.
// While a picture is shown, the console also says which of its pixels the
// cell covers, since only the console knows how the picture is laid out on
// the terminal.

#include <cstdint>

namespace kestrel::dos {

struct PointerEvent {
    // Buttons in the mouse driver's order (the terminal library's too).
    static constexpr uint8_t kLeft = 0x01;
    static constexpr uint8_t kRight = 0x02;
    static constexpr uint8_t kMiddle = 0x04;

    int column = 0; // terminal cells from the top left, from 0
    int row = 0;
    uint8_t buttons = 0;
    // The picture's pixel under the pointer (the nearest one when the
    // pointer is on the border around it), or -1 when no picture is shown.
    int pictureX = -1;
    int pictureY = -1;

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

} // namespace kestrel::dos
