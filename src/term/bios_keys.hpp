#pragma once
// How a key with its modifiers becomes the 16-bit code a PC BIOS would have
// given: the one table of scan codes and Shift/Ctrl/Alt variants that every
// input back end shares.

#include <cstdint>
#include <optional>

#include "term/input.hpp"

namespace term {
// Tables laid out by hand, to be read as tables.
// clang-format off

struct KeyModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;

    friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;
};

// Both sets of modifiers together.
constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) {
    return {a.shift || b.shift, a.alt || b.alt, a.ctrl || b.ctrl};
}

// The xterm modifier parameter (1 + bit set of Shift 1, Alt 2, Ctrl 4, Meta 8;
// Meta counts as Alt).
KeyModifiers ModifiersFromXtermParameter(int parameter);
// The shift-state bits of an event with these modifiers.
uint16_t ControlKeyState(KeyModifiers mods);

// Keys that produce no character of their own.
enum class NamedKey {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Tab, Enter, Backspace, Escape,
};

// The BIOS code of a named key; Shift on cursor keys keeps the plain code
// (the Shift state travels in controlKeyState).
Key NamedKeyEvent(NamedKey key, KeyModifiers mods);

// The function key F<number> (1..12).
NamedKey FunctionKey(int number);

// A character key: ASCII with its US-keyboard scan code, other characters as
// their code-page-437 byte with scan code 0. Ctrl and Alt give the BIOS
// combinations (Ctrl+A 0x1E01, Alt+X 0x2D00, Alt+1 0x7800). Nothing when the
// character has no CP437 glyph.
std::optional<Key> CharacterKeyEvent(char32_t ch, KeyModifiers mods);

// Any code point as typed: the control characters as their keys (Tab 9,
// Enter 13, Escape 27, Backspace 8 and 127, Ctrl+letter 1..26), others as
// CharacterKeyEvent gives them.
std::optional<Key> CodePointKeyEvent(char32_t cp, KeyModifiers mods);

// The US-keyboard scan code of an ASCII character, or 0.
uint8_t AsciiScanCode(char ch);

// clang-format on
} // namespace term
