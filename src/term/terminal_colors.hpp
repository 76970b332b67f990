#pragma once
// The sixteen PC text colours, the xterm 256-colour palette, and the
// nearest terminal colour to any colour.

#include <cstdint>

namespace term {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The VGA text-mode palette of PC colour 0..15 (black, blue, green, cyan,
// red, magenta, brown, light grey, then their bright forms).
Rgb VgaColor(uint8_t pcColor);
// The ANSI colour index 0..15 showing PC colour 0..15 (ANSI orders red before
// blue, so the low three bits are swapped).
uint8_t AnsiColorIndex(uint8_t pcColor);
// The xterm 256-colour index (from the colour cube and the grey ramp, never
// 0..15, whose RGB the user may have changed) nearest to a PC colour.
uint8_t Xterm256ColorIndex(uint8_t pcColor);
// The RGB of an xterm 256-colour index (0..15 taken as the VGA colours).
Rgb Xterm256Color(uint8_t index);
// The index (16..255: the 6x6x6 cube or the grey ramp, never the sixteen
// colours the user may have changed) whose colour is nearest to `color` by
// the squared distance in RGB.
uint8_t Nearest256(Rgb color);
// Perceived brightness 0..255 of a PC colour.
int Luminance(uint8_t pcColor);

} // namespace term
