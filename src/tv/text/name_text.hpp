#pragma once
// File names cross between two character sets: a Linux disk names files in
// UTF-8, while every text of the program (screen, input lines, menus,
// messages) is CP437. Paths stay in their on-disk bytes everywhere in the
// program; these two turn them into CP437 where they are shown and turn
// typed CP437 text into a path.

#include <string>
#include <string_view>

namespace tv {

// Shown for a character CP437 has no glyph for, and for each byte of a name
// that is not UTF-8: a small square, as a terminal shows a missing glyph.
inline constexpr char kNoGlyph = '\xFE';

// The CP437 text that shows a path. Only characters that come back
// unchanged through PathOfText get their glyph, so a shown name without
// kNoGlyph names the same file when it is typed.
std::string ShownName(std::string_view path);

// The path (UTF-8) that a CP437 text names: printable ASCII stays, every
// other byte becomes the character of its glyph.
std::string PathOfText(std::string_view text);

} // namespace tv
