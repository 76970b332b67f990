#pragma once
// KESTREL.SPF, the picture shown at start-up, as the program reads it, front
// to back (docs/logo-source.md):
//
//     offset   size   contents
//          0      4   03h 'S' 'P' 'F' (the name with its length before it)
//          4      6   not read; any value
//         10    768   256 colour registers: red, green, blue, each 0..63
//        778  64000   200 rows of 320 colour registers, top row first
//
// Bytes after the picture are not read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sys/budget_buffer.hpp"
#include "term/indexed_picture.hpp"

namespace kestrel::logo {

inline constexpr std::array<char, 4> kSignature{'\x03', 'S', 'P', 'F'};
inline constexpr std::size_t kSkipped = 6;
inline constexpr std::size_t kPaletteSize = 768;
inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr std::size_t kPictureSize = std::size_t{kWidth} * kHeight;
inline constexpr std::size_t kFileSize = kSignature.size() + kSkipped + kPaletteSize + kPictureSize;

// The palette's DAC levels and the picture, each in a block of the heap
// budget, as a VGA would be loaded from them.
struct LogoPicture {
    BudgetBuffer dac;
    BudgetBuffer pixels;

    // The palette in 8-bit colours, as the DOS machine's DAC shows it.
    term::Palette Palette() const;
    // The picture drawn with `palette`, which must outlive the view.
    term::IndexedPicture View(const term::Palette& palette) const;
};

// The picture in a file's bytes; empty when the signature is wrong, the
// bytes end before the picture does, or the heap budget has no room for the
// two blocks.
std::optional<LogoPicture> ReadLogoPicture(std::span<const char> bytes);

// The same from a file; empty also when it is missing or cannot be read.
std::optional<LogoPicture> LoadLogoPicture(const std::string& path);

} // namespace kestrel::logo
