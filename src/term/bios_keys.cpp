/*
 * Turns keys decoded from terminal input into BIOS keyboard codes: the scan code in the high byte,
 * the character in the low byte, along with a shift-state word built from the modifiers. Named
 * keys take one of four codes from a table indexed by NamedKey. Printable ASCII characters get
 * scan codes from a US layout table, with Alt and Ctrl handled separately. Other characters go
 * through CP437. CodePointKeyEvent is the entry for raw code points: it routes control characters
 * to named keys or to Ctrl with a character, then defers to CharacterKeyEvent.
 */
#include "term/bios_keys.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "term/cp437.hpp"
#include "term/key_codes.hpp"

namespace term {
// Tables laid out by hand, to be read as tables.
// clang-format off
namespace {

// One key's code without modifiers and with each modifier; NamedKeyEvent picks one field.
struct NamedKeyCodes {
    uint16_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey.
constexpr std::array<NamedKeyCodes, 26> kNamedKeys = {{
    {kbUp, kbUp, kbCtrlUp, kbAltUp},
    {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},
    {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbHome, kbHome, kbCtrlHome, kbAltHome},
    {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},
    {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns},
    {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},
    {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},
    {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},
    {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},
    {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},
    {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
    {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
    {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
    {kbEnter, kbEnter, kbCtrlEnter, kbAltEnter},
    {kbBack, kbBack, kbCtrlBack, kbAltBack},
    {kbEsc, kbEsc, kbEsc, 0x0100},
}};

// US keyboard: the scan code of each printable ASCII character from 0x20.
constexpr std::array<uint8_t, 95> kAsciiScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// Characters typed with Shift held on a US keyboard.
constexpr std::string_view kShiftedSymbols = "!@#$%^&*()_+{}|:\"<>?~";

// Characters that need Shift on a US keyboard; CharacterKeyEvent sets the shift flag for them even
// when the terminal reported none.
bool IsShifted(char ch) {
    return (ch >= 'A' && ch <= 'Z') || kShiftedSymbols.find(ch) != std::string_view::npos;
}

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// Scan code high, character low: 'a' with scan 0x1E gives 0x1E61.
uint16_t Code(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// Alt with a character: the enhanced BIOS gives scan << 8 with no character,
// except the digit row, which has codes of its own.
uint16_t AltCharacterCode(char ch) {
    // Alt with a digit from 1 to 9 takes codes 0x100 apart from kbAlt1, so '3' gives kbAlt1 +
    // 0x200.
    if (ch >= '1' && ch <= '9') return static_cast<uint16_t>(kbAlt1 + (ch - '1') * 0x100);
    switch (ch) {
    case '0': return kbAlt0;
    case '-': return kbAltMinus;
    case '=': return kbAltEqual;
    case ' ': return kbAltSpace;
    // Alt with a character: the scan code with a zero character, so Alt+a gives 0x1E00; a
    // character with no scan code gives 0.
    default: return Code(AsciiScanCode(ch), 0);
    }
}

// Ctrl with a character: the control characters of the BIOS, or nothing
// special (the plain character, Ctrl carried in the shift state).
std::optional<uint16_t> CtrlCharacterCode(char ch) {
    if (IsLetter(ch)) {
        // Clearing bit 0x20 upper-cases the letter, and subtracting '@' gives its control
        // character: 'c' becomes 'C' (0x43), then 0x03, for a code of 0x2E03.
        const char upper = static_cast<char>(ch & ~0x20);
        return Code(AsciiScanCode(upper), static_cast<uint8_t>(upper - '@'));
    }
    switch (ch) {
    // Characters that produce the same control character share one code, such as '^' and '6'.
    case '@': case '2': return 0x0300;
    case '[': return 0x1A1B;
    case '\\': return 0x2B1C;
    case ']': return 0x1B1D;
    case '^': case '6': return 0x071E;
    case '_': case '-': return 0x0C1F;
    default: return std::nullopt;
    }
}

} // namespace

KeyModifiers ModifiersFromXtermParameter(int parameter) {
    // The parameter is one more than a bit mask, and below 2 means no modifiers; bits 2 and 8 feed
    // the same field, so parameters 3 and 9 give the same modifiers.
    if (parameter < 2) return {};
    const int bits = parameter - 1;
    return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

uint16_t ControlKeyState(KeyModifiers mods) {
    uint16_t state = 0;
    if (mods.shift) state |= kbShift;
    if (mods.ctrl) state |= kbCtrlShift;
    if (mods.alt) state |= kbAltShift;
    return state;
}

NamedKey FunctionKey(int number) {
    // This relies on F1 to F12 being consecutive in NamedKey, as the table rows are: number 5
    // gives F5.
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 1);
}

Key NamedKeyEvent(NamedKey key, KeyModifiers mods) {
    const auto& codes = kNamedKeys[static_cast<size_t>(key)];
    // Alt wins over Ctrl, which wins over Shift: Ctrl+Alt+Up gives the Alt code, while the state
    // word still carries both flags.
    const uint16_t code = mods.alt ? codes.alt : mods.ctrl ? codes.ctrl : mods.shift ? codes.shift : codes.plain;
    return {code, ControlKeyState(mods)};
}

uint8_t AsciiScanCode(char ch) {
    // The unsigned subtraction makes characters below 0x20 wrap to a huge index, so they return 0,
    // as those from 0x7F on do.
    const auto index = static_cast<unsigned char>(ch) - 0x20u;
    return index < kAsciiScan.size() ? kAsciiScan[index] : 0;
}

std::optional<Key> CharacterKeyEvent(char32_t ch, KeyModifiers mods) {
    if (ch >= 0x20 && ch < 0x7F) {
        auto ascii = static_cast<char>(ch);
        // Shift upper-cases a letter only when no Ctrl or Alt is held, so Ctrl+Shift+a stays on
        // the lowercase path.
        if (mods.shift && !mods.ctrl && !mods.alt && ascii >= 'a' && ascii <= 'z')
            ascii = static_cast<char>(ascii - 'a' + 'A');
        if (IsShifted(ascii)) mods.shift = true;
        const uint16_t state = ControlKeyState(mods);
        if (mods.alt) return Key{AltCharacterCode(ascii), state};
        if (mods.ctrl) {
            // Ctrl with a character that has no control code falls through to the plain code, with
            // Ctrl kept only in the state word.
            if (auto code = CtrlCharacterCode(ascii)) return Key{*code, state};
        }
        return Key{Code(AsciiScanCode(ascii), static_cast<uint8_t>(ascii)), state};
    }
    // Code points outside printable ASCII skip the scan table and become their CP437 character;
    // those CP437 lacks give no key.
    const auto glyph = UnicodeToCp437(ch);
    if (!glyph) return std::nullopt;
    return Key{*glyph, ControlKeyState(mods)};
}

std::optional<Key> CodePointKeyEvent(char32_t cp, KeyModifiers mods) {
    switch (cp) {
    // These are checked before the control range, so Backspace (0x08 or 0x7F), Tab, Enter and
    // Escape arrive as named keys.
    case 0x08: case 0x7F: return NamedKeyEvent(NamedKey::Backspace, mods);
    case 0x09: return NamedKeyEvent(NamedKey::Tab, mods);
    case 0x0D: return NamedKeyEvent(NamedKey::Enter, mods);
    case 0x1B: return NamedKeyEvent(NamedKey::Escape, mods);
    default: break;
    }
    if (cp < 0x20) {
        // The control characters are Ctrl with the unshifted key that makes
        // them (Ctrl+2 for NUL, Ctrl+6 for RS, Ctrl+- for US).
        mods.ctrl = true;
        switch (cp) {
        case 0x00: return CharacterKeyEvent('2', mods);
        case 0x1E: return CharacterKeyEvent('6', mods);
        case 0x1F: return CharacterKeyEvent('-', mods);
        default: break;
        }
        // Adding 0x40 gives the key that makes the control character: 0x03 becomes 'C' and then
        // 'c', and 0x1C becomes '\\'.
        const char32_t base = cp + 0x40;
        return CharacterKeyEvent(base >= 'A' && base <= 'Z' ? base - 'A' + 'a' : base, mods);
    }
    // Code points from 0x20 up go straight to the character mapping.
    return CharacterKeyEvent(cp, mods);
}

// clang-format on
} // namespace term
