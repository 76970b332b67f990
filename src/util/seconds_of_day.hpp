#pragma once

#include <cstdint>

namespace kestrel {

// Seconds since midnight by the clock: hours * 3600 + minutes * 60 + seconds,
// hundredths ignored. It restarts at midnight, so a wait measured with it
// that spans midnight ends at once.
std::int32_t SecondsOfDay();

} // namespace kestrel
