/*
 * Turns typed characters, named keys and Alt combinations into key strokes, each a character, a
 * scan code and a shift state. Characters are looked up in a table of printable ASCII indexed by
 * character minus 20h. Control codes reuse that table as Ctrl plus the matching lowercase letter.
 * Named keys pick one of four codes per row by modifier, and Alt characters get computed codes for
 * the top-row digits.
 */
#include "dos/bios/scan_codes.hpp"

#include <array>

namespace kestrel::dos {

namespace {

// scan is the code of the key that types the character; shifted says Shift must be held as well.
struct ScanEntry {
    uint8_t scan = 0;
    bool shifted = false;
};

// Printable ASCII on a US keyboard, 20h..7Eh.
constexpr std::array<ScanEntry, 95> kPrintable = {{
    {0x39, false}, {0x02, true},  {0x28, true},  {0x04, true},  {0x05, true},  {0x06, true},  {0x08, true},
    {0x28, false}, {0x0A, true},  {0x0B, true},  {0x09, true},  {0x0D, true},  {0x33, false}, {0x0C, false},
    {0x34, false}, {0x35, false}, {0x0B, false}, {0x02, false}, {0x03, false}, {0x04, false}, {0x05, false},
    {0x06, false}, {0x07, false}, {0x08, false}, {0x09, false}, {0x0A, false}, {0x27, true},  {0x27, false},
    {0x33, true},  {0x0D, false}, {0x34, true},  {0x35, true},  {0x03, true},  {0x1E, true},  {0x30, true},
    {0x2E, true},  {0x20, true},  {0x12, true},  {0x21, true},  {0x22, true},  {0x23, true},  {0x17, true},
    {0x24, true},  {0x25, true},  {0x26, true},  {0x32, true},  {0x31, true},  {0x18, true},  {0x19, true},
    {0x10, true},  {0x13, true},  {0x1F, true},  {0x14, true},  {0x16, true},  {0x2F, true},  {0x11, true},
    {0x2D, true},  {0x15, true},  {0x2C, true},  {0x1A, false}, {0x2B, false}, {0x1B, false}, {0x07, true},
    {0x0C, true},  {0x29, false}, {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false},
    {0x21, false}, {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false},
    {0x32, false}, {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false}, {0x1F, false},
    {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false}, {0x15, false}, {0x2C, false},
    {0x1A, true},  {0x2B, true},  {0x1B, true},  {0x29, true},
}};

// Named keys: plain, Shift, Ctrl and Alt codes (scan code only).
struct NamedCodes {
    uint8_t plain, shifted, ctrl, alt;
};
// Rows follow the order of NamedKey, so the enum value is the row index; there are 22 rows for 22
// keys.
constexpr std::array<NamedCodes, 22> kNamed = {{
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D},
    {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F}, {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1},
    {0x52, 0x52, 0x92, 0xA2}, {0x53, 0x53, 0x93, 0xA3}, {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},
    {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
}};

// Takes a lowercase letter (61h..7Ah) and returns its key's scan code from the printable table.
uint8_t LetterScan(uint8_t lower) { return kPrintable[lower - 0x20].scan; }

} // namespace

KeyStroke KeyForCharacter(uint8_t character) {
    KeyStroke key;
    key.character = character;
    // Printable characters take their scan code and Shift from the table; Left Shift is the only
    // shift this sets.
    if (character >= 0x20 && character <= 0x7E) {
        const ScanEntry entry = kPrintable[character - 0x20];
        key.scanCode = entry.scan;
        key.shiftState = entry.shifted ? shift::kLeftShift : 0;
        return key;
    }
    // These cases run before the Ctrl+letter range below, so 08h, 09h, 0Ah and 0Dh get their own
    // keys instead of becoming Ctrl+H, Ctrl+I, Ctrl+J and Ctrl+M.
    switch (character) {
    case 0x08: key.scanCode = 0x0E; return key;
    case 0x7F:
        key.scanCode = 0x0E;
        key.character = 0x08;
        return key; // the terminal's Backspace
    case 0x09: key.scanCode = 0x0F; return key;
    case 0x0D: key.scanCode = 0x1C; return key;
    case 0x0A:
        key.scanCode = 0x1C;
        key.shiftState = shift::kCtrl;
        return key;
    case 0x1B: key.scanCode = 0x01; return key;
    case 0x00:
        key.scanCode = 0x03;
        key.shiftState = shift::kCtrl;
        return key;
    case 0x1C:
        key.scanCode = 0x2B;
        key.shiftState = shift::kCtrl;
        return key;
    case 0x1D:
        key.scanCode = 0x1B;
        key.shiftState = shift::kCtrl;
        return key;
    case 0x1E:
        key.scanCode = 0x07;
        key.shiftState = shift::kCtrl;
        return key;
    case 0x1F:
        key.scanCode = 0x0C;
        key.shiftState = shift::kCtrl;
        return key;
    default: break;
    }
    // The remaining control codes are Ctrl with a letter: adding 60h gives the lowercase letter,
    // so 03h becomes 'c' with Ctrl held.
    if (character >= 0x01 && character <= 0x1A) {
        key.scanCode = LetterScan(static_cast<uint8_t>(character + 0x60));
        key.shiftState = shift::kCtrl;
    }
    // Characters above 7Fh come from Alt+keypad entry: no scan code.
    return key;
}

KeyStroke KeyForNamedKey(NamedKey named, uint8_t shiftState) {
    // named must be one of the 22 NamedKey values; no character is assigned.
    const NamedCodes codes = kNamed[static_cast<std::size_t>(named)];
    KeyStroke key;
    key.shiftState = shiftState;
    // Alt wins over Ctrl and Ctrl over either Shift, so one code is chosen, while the whole shift
    // state is passed through unchanged.
    if ((shiftState & shift::kAlt) != 0) {
        key.scanCode = codes.alt;
    } else if ((shiftState & shift::kCtrl) != 0) {
        key.scanCode = codes.ctrl;
    } else if ((shiftState & (shift::kLeftShift | shift::kRightShift)) != 0) {
        key.scanCode = codes.shifted;
    } else {
        key.scanCode = codes.plain;
    }
    return key;
}

std::optional<KeyStroke> KeyForAltCharacter(uint8_t character) {
    // Capitals fold to lowercase, so Alt+A and Alt+a give the same stroke.
    if (character >= 'A' && character <= 'Z') {
        character = static_cast<uint8_t>(character + 0x20);
    }
    KeyStroke key;
    key.shiftState = shift::kAlt;
    // Digits run from 78h for '1' to 80h for '9', and '0', '-' and '=' continue the sequence at
    // 81h..83h.
    if (character >= '1' && character <= '9') {
        key.scanCode = static_cast<uint8_t>(0x78 + (character - '1'));
    } else if (character == '0') {
        key.scanCode = 0x81;
    } else if (character == '-') {
        key.scanCode = 0x82;
    } else if (character == '=') {
        key.scanCode = 0x83;
    } else if (character >= 0x20 && character <= 0x7E && character != ' ') {
        key.scanCode = kPrintable[character - 0x20].scan;
    } else {
        return std::nullopt;
    }
    return key;
}

} // namespace kestrel::dos
