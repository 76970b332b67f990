#pragma once
// The product's name and version as the program shows them.

namespace kestrel {
inline constexpr const char* kProductName = "KESTREL";
inline constexpr const char* kVersionLine = "KESTREL version 1.1";
} // namespace kestrel
