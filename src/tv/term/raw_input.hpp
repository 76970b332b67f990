#pragma once
// Building and reading the raw inputs that the input devices hand the framework.

#include <cstdint>
#include <optional>

#include "tv/devices.hpp"

namespace tv {

// The rows an xterm-like terminal is asked for in 43/50-line mode.
inline constexpr int kTallScreenRows = 50;

TRawInput KeyInput(KeyDownEvent key);
TRawInput MouseInput(const MouseEventType& mouse);
TRawInput ResizeInput();
TRawInput StopInput(int signal);
TRawInput PasteInput(TPaste paste);

// The shift state a key or mouse input carries; nothing for a resize.
std::optional<uint16_t> ShiftStateOf(const TRawInput& input);

} // namespace tv
