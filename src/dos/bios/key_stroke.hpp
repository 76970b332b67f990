#pragma once
// A key as the PC keyboard BIOS sees it.

#include <cstdint>

namespace kestrel::dos {

// Bits of the shift state byte at 0040:0017.
namespace shift {
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
} // namespace shift

struct KeyStroke {
    uint8_t scanCode = 0;   // the key's make code
    uint8_t character = 0;  // 0 for keys without one (function keys, Alt+letter)
    uint8_t shiftState = 0; // modifiers held while it was pressed
    bool ctrlBreak = false; // Ctrl+Break: not a buffered key but a break request

    uint16_t BiosCode() const { return static_cast<uint16_t>((scanCode << 8) | character); }
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

} // namespace kestrel::dos
