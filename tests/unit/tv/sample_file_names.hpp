#pragma once
// File names for the tests of names on disk (UTF-8) and on screen (CP437).

namespace kestrel::testing {

inline constexpr const char* kGruesse = "gr\xC3\xBC\xC3\x9F"
                                        "e.asm";
inline constexpr const char* kGruesseShown = "gr\x81\xE1"
                                             "e.asm";
// No CP437 glyph for either character.
inline constexpr const char* kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC.asm";
inline constexpr const char* kJapaneseShown = "\xFE\xFE.asm";

} // namespace kestrel::testing
