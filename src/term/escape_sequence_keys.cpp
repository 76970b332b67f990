/*
 * Turns the bodies of CSI and SS3 sequences into BIOS keys. A caller first splits a sequence with
 * ParseControlSequence into prefix, numeric parameters and final byte, then hands it to
 * CsiKeyEvent or Ss3KeyEvent according to its introducer. Both read modifiers from the xterm
 * parameter and pick a NamedKey from the final byte, or from the first parameter for the tilde
 * forms. They then let the bios_keys functions build the code. A private prefix or an unknown
 * final gives nothing.
 */
#include "term/escape_sequence_keys.hpp"

#include <array>

#include "term/bios_keys.hpp"
#include "term/key_codes.hpp"

namespace term {
// Tables laid out by hand, to be read as tables.
// clang-format off
namespace {

// Digits stop accumulating once a value passes this, so a long run of digits cannot overflow int:
// a value stays at most 0x10FFFF * 10 + 9.
constexpr int kMaxParameter = 0x10FFFF;
// xterm's modifyOtherKeys form: ESC [ 27 ; modifiers ; code ~
constexpr int kModifyOtherKeys = 27;

// The keys that CSI <number> ~ stands for.
std::optional<NamedKey> TildeKey(int number, KeyboardFlavor flavor, KeyModifiers& mods) {
    // The numbers skip 16 and 22, hence three runs: 11..15 are F1..F5, 17..21 F6..F10, 23 and 24
    // F11 and F12.
    switch (number) {
    case 1: case 7: return NamedKey::Home;
    case 2: return NamedKey::Insert;
    case 3: return NamedKey::Delete;
    case 4: case 8: return NamedKey::End;
    case 5: return NamedKey::PageUp;
    case 6: return NamedKey::PageDown;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(number - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(number - 11);
    case 23: case 24: return FunctionKey(number - 12);
    default: break;
    }
    // F13..F20: the shifted function keys of terminals without modifier codes.
    constexpr std::array<int, 8> kHighKeys = {25, 26, 28, 29, 31, 32, 33, 34};
    // mods is an out parameter here: a high key sets Shift and names its base key by position, so
    // 25 is Shift+F3 for Xterm and Shift+F1 for LinuxConsole, and 34 is Shift+F10 or Shift+F8.
    for (size_t i = 0; i < kHighKeys.size(); ++i) {
        if (kHighKeys[i] != number) continue;
        mods.shift = true;
        const int first = flavor == KeyboardFlavor::LinuxConsole ? 1 : 3;
        return FunctionKey(first + static_cast<int>(i));
    }
    return std::nullopt;
}

// CSI / SS3 letters shared by both introducers.
std::optional<NamedKey> LetterKey(char final) {
    switch (final) {
    case 'A': return NamedKey::Up;
    case 'B': return NamedKey::Down;
    case 'C': return NamedKey::Right;
    case 'D': return NamedKey::Left;
    case 'H': return NamedKey::Home;
    case 'F': return NamedKey::End;
    case 'P': return NamedKey::F1;
    case 'Q': return NamedKey::F2;
    case 'R': return NamedKey::F3;
    case 'S': return NamedKey::F4;
    default: return std::nullopt;
    }
}

// rxvt's lower-case cursor letters (Shift after CSI, Ctrl after SS3).
std::optional<NamedKey> RxvtArrow(char final) {
    switch (final) {
    case 'a': return NamedKey::Up;
    case 'b': return NamedKey::Down;
    case 'c': return NamedKey::Right;
    case 'd': return NamedKey::Left;
    default: return std::nullopt;
    }
}

// The application keypad (SS3 j .. y, X, M).
std::optional<Key> KeypadKey(char final, KeyModifiers mods) {
    switch (final) {
    case 'M': return NamedKeyEvent(NamedKey::Enter, mods);
    case 'k': return Key{kbGrayPlus, ControlKeyState(mods)};
    case 'm': return Key{kbGrayMinus, ControlKeyState(mods)};
    case 'j': return Key{0x372A, ControlKeyState(mods)};
    case 'X': return CharacterKeyEvent('=', mods);
    default: break;
    }
    // 'l'..'y' index the keypad characters in order: 'l' is ',', 'p' is '0', 'y' is '9'; 'm' is
    // handled above.
    if (final >= 'l' && final <= 'y') {
        constexpr std::string_view kChars = ",-./0123456789";
        return CharacterKeyEvent(static_cast<char32_t>(kChars[static_cast<size_t>(final - 'l')]), mods);
    }
    return std::nullopt;
}

} // namespace

ControlSequence ParseControlSequence(std::string_view body, char final) {
    ControlSequence seq;
    seq.final = final;
    if (!body.empty() && body.front() >= '<' && body.front() <= '?') {
        seq.prefix = body.front();
        body.remove_prefix(1);
    }
    // With no parameter text params stays empty, so Param() falls back for every index: ESC O P
    // reads modifier 1, that is none.
    if (body.empty()) return seq;
    int value = -1;
    bool inSubParameter = false;
    // Worked: "1;5" gives {1, 5}; ";5" gives {-1, 5}, the empty field standing for a default;
    // "1:2;5" gives {1, 5}, since digits after ':' are skipped until the next ';'.
    for (char ch : body) {
        if (ch == ';') {
            seq.params.push_back(value);
            value = -1;
            inSubParameter = false;
        } else if (ch == ':') {
            inSubParameter = true;
        } else if (ch >= '0' && ch <= '9' && !inSubParameter) {
            value = value < 0 ? 0 : value;
            if (value <= kMaxParameter) value = value * 10 + (ch - '0');
        }
    }
    seq.params.push_back(value);
    return seq;
}

std::optional<Key> CsiKeyEvent(const ControlSequence& seq, KeyboardFlavor flavor,
                                        KeyModifiers extra) {
    if (seq.prefix != 0) return std::nullopt;
    // Parameter 2 is the xterm modifier, 1 meaning none: ESC [1;5A reads 5, which is 1 + Ctrl 4,
    // so Ctrl+Up.
    KeyModifiers mods = ModifiersFromXtermParameter(seq.Param(1, 1)) | extra;
    switch (seq.final) {
    case '~': case '$': case '^': case '@': {
        // ESC [27;5;97~ is modifyOtherKeys: the third parameter is the code point, here 'a' with
        // Ctrl.
        if (seq.final == '~' && seq.Param(0, 0) == kModifyOtherKeys) {
            if (seq.Param(2, 0) <= 0) return std::nullopt;
            return CodePointKeyEvent(static_cast<char32_t>(seq.Param(2, 0)), mods);
        }
        // rxvt marks modifiers with the final byte instead of a parameter.
        if (seq.final != '~') mods = extra;
        mods.shift = mods.shift || seq.final == '$' || seq.final == '@';
        mods.ctrl = mods.ctrl || seq.final == '^' || seq.final == '@';
        if (auto key = TildeKey(seq.Param(0, 0), flavor, mods)) return NamedKeyEvent(*key, mods);
        return std::nullopt;
    }
    case 'u':
        if (seq.Param(0, 0) <= 0) return std::nullopt;
        return CodePointKeyEvent(static_cast<char32_t>(seq.Param(0, 0)), mods);
    // CSI Z is back-tab, read as Shift+Tab on top of any other modifiers.
    case 'Z':
        mods.shift = true;
        return NamedKeyEvent(NamedKey::Tab, mods);
    default:
        break;
    }
    if (auto key = LetterKey(seq.final)) return NamedKeyEvent(*key, mods);
    // Lower-case letters after CSI are rxvt's Shift+arrows; the modifier parameter is not read for
    // them.
    if (auto key = RxvtArrow(seq.final)) return NamedKeyEvent(*key, KeyModifiers{.shift = true} | extra);
    return std::nullopt;
}

std::optional<Key> Ss3KeyEvent(const ControlSequence& seq, KeyModifiers extra) {
    if (seq.prefix != 0) return std::nullopt;
    // Old xterms put the modifier first (ESC O 5 P); newer ones as ESC O 1;5P.
    const int modifier = seq.params.size() >= 2 ? seq.Param(1, 1) : seq.Param(0, 1);
    const KeyModifiers mods = ModifiersFromXtermParameter(modifier) | extra;
    if (auto key = LetterKey(seq.final)) return NamedKeyEvent(*key, mods);
    if (auto key = RxvtArrow(seq.final)) return NamedKeyEvent(*key, KeyModifiers{.ctrl = true} | extra);
    return KeypadKey(seq.final, mods);
}

// clang-format on
} // namespace term
