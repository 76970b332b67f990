#pragma once
// The PC keyboard's scan codes for typed characters and named keys, as the
// BIOS reports them in the high byte of a key code.

#include <cstdint>
#include <optional>

#include "dos/bios/key_stroke.hpp"

namespace kestrel::dos {
// Tables laid out by hand, to be read as tables.
// clang-format off

// Named keys that have no character of their own.
enum class NamedKey : uint8_t {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The key that types a CP437 character on a US keyboard, with the shift
// state it needs (Shift for capitals and symbols, Ctrl for control codes).
KeyStroke KeyForCharacter(uint8_t character);

// A named key with modifiers, coded as the enhanced keyboard BIOS does it:
// F9 is 4300h, Ctrl+F9 6600h, Alt+F9 7000h; cursor keys keep their code
// with Shift, which shows only in the shift state.
KeyStroke KeyForNamedKey(NamedKey key, uint8_t shiftState);

// Alt with a letter or digit: scan code and no character.
std::optional<KeyStroke> KeyForAltCharacter(uint8_t character);

// clang-format on
} // namespace kestrel::dos
