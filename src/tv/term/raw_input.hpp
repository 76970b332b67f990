#pragma once
// The framework's raw inputs from what the terminal library decodes.

#include <cstdint>
#include <optional>

#include "term/input.hpp"
#include "tv/devices.hpp"

namespace tv {

TRawInput ToRawInput(term::Input input);

// The shift state a key or mouse input carries; nothing for a resize.
std::optional<uint16_t> ShiftStateOf(const TRawInput& input);

} // namespace tv
