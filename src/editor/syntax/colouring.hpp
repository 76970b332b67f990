#pragma once
// Syntax colouring of one formatted source line: scanning passes over the
// line's 256 cells that paint attribute bytes (characters never change), a
// later pass overriding an earlier one.

#include <cstdint>
#include <span>

#include "tv/screen_buffer.hpp"

namespace kestrel {

// A formatted line is this many cells, from text column 0.
inline constexpr std::size_t kColouredCells = 256;

// Fixed attributes of the categories that do not follow the palette.
inline constexpr uint8_t kDirectiveAttr = 0x1B;
inline constexpr uint8_t kConditionalAttr = 0x1C;
inline constexpr uint8_t kStringAttr = 0x1D;
inline constexpr uint8_t kPreprocessorAttr = 0x13;
// The colour palette's normal and selected text: how the selection is found
// again in a formatted line.
inline constexpr uint8_t kColourNormalAttr = 0x1E;
inline constexpr uint8_t kColourSelectedAttr = 0x71;

// The palette-dependent attributes.
struct SourceColours {
    uint8_t selected;
    uint8_t comment;
    uint8_t instruction;
    uint8_t reg;
};

// Colours cells[0 .. 255] in place.
void ColourSourceLine(std::span<tv::TScreenCell, kColouredCells> cells, const SourceColours& colours);

} // namespace kestrel
