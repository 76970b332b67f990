/*
 * Builds a palette from 256 DAC triples: entry i takes bytes 3i..3i+2, each widened to 8 bits.
 */
#include "term/indexed_picture.hpp"

namespace term {

Palette PaletteFromDac(std::span<const uint8_t, 768> dac) {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {DacLevelTo8Bit(dac[i * 3]), DacLevelTo8Bit(dac[i * 3 + 1]), DacLevelTo8Bit(dac[i * 3 + 2])};
    }
    return palette;
}

} // namespace term
