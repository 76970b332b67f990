#pragma once
// Code page 437, the PC's character set, as Unicode: all 256 glyphs, the
// control range included (the PC screen shows them as symbols).

#include <cstdint>
#include <optional>
#include <string>

namespace term {

// The Unicode code point shown for a CP437 byte.
char32_t Cp437ToUnicode(uint8_t ch);
// The same as UTF-8 text.
std::string Cp437ToUtf8(uint8_t ch);
// The CP437 byte whose glyph is this code point, if there is one. Printable
// ASCII maps to itself; control characters have no glyph byte here.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace term
