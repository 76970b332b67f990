#pragma once
// The mouse driver's software text cursor: the cell under the pointer drawn
// as (cell AND screen mask) XOR cursor mask, character in the low byte and
// attribute in the high byte. The default masks (FFFFh, 7700h) keep the
// character and invert the attribute's colours.

#include <cstdint>

#include "dos/bios/text_screen.hpp"

namespace kestrel::dos {

struct ScreenImage;

struct MouseTextCursor {
    static constexpr uint16_t kDefaultScreenMask = 0xFFFF;
    static constexpr uint16_t kDefaultCursorMask = 0x7700;

    CursorPosition cell;
    uint16_t screenMask = kDefaultScreenMask;
    uint16_t cursorMask = kDefaultCursorMask;

    // Draws the cursor over the picture's cell (nothing outside the page).
    void DrawOn(ScreenImage& image) const;

    friend bool operator==(const MouseTextCursor&, const MouseTextCursor&) = default;
};

} // namespace kestrel::dos
