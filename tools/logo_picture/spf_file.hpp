#pragma once
// KESTREL.SPF, the start-up logo picture as the program reads it:
//
//     offset   size   contents
//          0      4   03h 'S' 'P' 'F' (the name with its length before it)
//          4      6   zeros, never read
//         10    768   256 colour registers: red, green, blue, each 0..63
//        778  64000   200 rows of 320 colour indices, top row first
//
// and nothing after the picture.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "logo_renderer.hpp"

namespace kestrel {

inline constexpr std::array<uint8_t, 4> kSpfSignature{0x03, 'S', 'P', 'F'};
inline constexpr std::size_t kSpfPaletteOffset = 10;
inline constexpr std::size_t kSpfPictureOffset = kSpfPaletteOffset + 3 * kLogoColours;
inline constexpr std::size_t kSpfSize = kSpfPictureOffset + kLogoWidth * kLogoHeight;

// The file's bytes; colours the description never set are black.
std::vector<uint8_t> EncodeSpf(const LogoPicture& picture);

} // namespace kestrel
