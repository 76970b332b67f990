#pragma once
// The colour of the xterm 256-colour palette nearest to any RGB colour.

#include <cstdint>

#include "term/terminal_colors.hpp"

namespace term {

// The index (16..255: the 6x6x6 cube or the grey ramp, never the sixteen
// colours the user may have changed) whose colour is nearest to `color` by
// the squared distance in RGB.
uint8_t Nearest256(Rgb color);

} // namespace term
