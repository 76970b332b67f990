#pragma once
// The framework's names for the PC key codes and its helpers for Alt and Ctrl
// letters.

#include <cstdint>

#include "term/key_codes.hpp"
#include "util/letter_case.hpp"

namespace tv {

// The codes are the terminal library's, which decodes them.
using namespace term::key_codes;

// The Alt+letter code for a letter, or 0 when the character has none.
uint16_t GetAltCode(char c);
// The letter of an Alt+letter code, or 0.
char GetAltChar(uint16_t keyCode);
// The Ctrl+letter code for a letter, or 0.
inline uint16_t GetCtrlCode(char c) {
    c = kestrel::UpCase(c);
    return (c >= 'A' && c <= 'Z') ? static_cast<uint16_t>(c - 'A' + 1) : 0;
}

} // namespace tv
