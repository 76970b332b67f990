#pragma once

#include <cstdint>

namespace kestrel {

// The smaller of two values; the second when they are equal.
constexpr std::int32_t MinLong(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

// The larger of two values; the second when they are equal.
constexpr std::int32_t MaxLong(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

} // namespace kestrel
