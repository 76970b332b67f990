#pragma once
// A picture of palette indexes, as a VGA's 256-colour mode holds it: one
// byte a pixel, row by row, and a palette of 256 colours.

#include <array>
#include <cstdint>
#include <span>

#include "term/terminal_colors.hpp"

namespace term {

using Palette = std::array<Rgb, 256>;

// A VGA DAC level (6 bits, 0..63) as an 8-bit level, 63 becoming 255.
constexpr uint8_t DacLevelTo8Bit(uint8_t level) {
    level &= 0x3F;
    return static_cast<uint8_t>((level << 2) | (level >> 4));
}

// The palette of 256 DAC registers given as red, green, blue levels of 6 bits.
Palette PaletteFromDac(std::span<const uint8_t, 768> dac);

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> pixels; // width * height indexes, row by row
    const Palette* palette = nullptr;

    uint8_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

} // namespace term
