#pragma once
// The 256 colours a VGA BIOS loads with mode 13h: the sixteen CGA colours,
// sixteen greys, then nine rings of 24 hues (three intensities, each at three
// saturations), and eight blacks.

#include <cstdint>

#include "dos/hardware/vga_dac.hpp"

namespace kestrel::dos {

DacColor DefaultVgaColor(uint8_t index);

} // namespace kestrel::dos
