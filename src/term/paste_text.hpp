#pragma once
// Turns the bytes of a terminal paste (UTF-8) into the text the views take:
// CP437 bytes as typing gives them, every line end (CR LF, CR or LF) as one
// '\n', tabs kept, other control characters and characters without a CP437
// glyph dropped.

#include <string>
#include <string_view>

#include "term/input.hpp"

namespace term {

// The most pasted bytes kept; more than the largest text an editor holds, so
// a cut paste is always one that no view could take whole.
inline constexpr size_t kMaxPasteBytes = 256 * 1024;

Paste PasteFromUtf8(std::string_view utf8, bool truncated = false);

} // namespace term
