#include "term/key_encoder.hpp"

#include <array>
#include <string_view>
#include <unordered_map>

#include "term/bios_keys.hpp"
#include "term/cp437.hpp"

namespace term {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kNamedKeyCount = static_cast<int>(NamedKey::Escape) + 1;
// The order in which a key's combinations claim a code that several share
// (Shift+Up is Up): the plain key first.
constexpr std::array<KeyModifiers, 4> kModifierOrder = {KeyModifiers{}, KeyModifiers{.shift = true},
                                                        KeyModifiers{.ctrl = true}, KeyModifiers{.alt = true}};
// The characters whose Ctrl and Alt codes are claimed first: those typed
// without Shift, so that Alt+X sends ESC x rather than ESC X.
constexpr std::string_view kUnshiftedFirst = "abcdefghijklmnopqrstuvwxyz0123456789-=[]\\;'`,./ ";

// How the terminal sends a named key.
struct KeySequence {
    enum class Form { Letter, FunctionLetter, Tilde, Control } form;
    char letter = 0; // Letter, FunctionLetter: the final byte
    int number = 0;  // Tilde: the parameter; Control: the byte
};

KeySequence SequenceOf(NamedKey key) {
    using F = KeySequence::Form;
    switch (key) {
    case NamedKey::Up: return {F::Letter, 'A'};
    case NamedKey::Down: return {F::Letter, 'B'};
    case NamedKey::Right: return {F::Letter, 'C'};
    case NamedKey::Left: return {F::Letter, 'D'};
    case NamedKey::Home: return {F::Letter, 'H'};
    case NamedKey::End: return {F::Letter, 'F'};
    case NamedKey::Insert: return {F::Tilde, 0, 2};
    case NamedKey::Delete: return {F::Tilde, 0, 3};
    case NamedKey::PageUp: return {F::Tilde, 0, 5};
    case NamedKey::PageDown: return {F::Tilde, 0, 6};
    case NamedKey::F1: return {F::FunctionLetter, 'P'};
    case NamedKey::F2: return {F::FunctionLetter, 'Q'};
    case NamedKey::F3: return {F::FunctionLetter, 'R'};
    case NamedKey::F4: return {F::FunctionLetter, 'S'};
    case NamedKey::F5: return {F::Tilde, 0, 15};
    case NamedKey::F6: return {F::Tilde, 0, 17};
    case NamedKey::F7: return {F::Tilde, 0, 18};
    case NamedKey::F8: return {F::Tilde, 0, 19};
    case NamedKey::F9: return {F::Tilde, 0, 20};
    case NamedKey::F10: return {F::Tilde, 0, 21};
    case NamedKey::F11: return {F::Tilde, 0, 23};
    case NamedKey::F12: return {F::Tilde, 0, 24};
    case NamedKey::Tab: return {F::Control, 0, '\t'};
    case NamedKey::Enter: return {F::Control, 0, '\r'};
    case NamedKey::Backspace: return {F::Control, 0, 0x7F};
    case NamedKey::Escape: return {F::Control, 0, kEsc};
    }
    return {F::Control, 0, 0};
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
int XtermParameter(KeyModifiers mods) { return 1 + (mods.shift ? 1 : 0) + (mods.alt ? 2 : 0) + (mods.ctrl ? 4 : 0); }

std::string Csi(std::string_view body) { return std::string{kEsc, '['} + std::string(body); }

// ESC [ 27 ; modifier ; character ~
std::string ModifyOtherKeys(KeyModifiers mods, int character) {
    return Csi("27;" + std::to_string(XtermParameter(mods)) + ";" + std::to_string(character) + "~");
}

std::string NamedKeyBytes(NamedKey key, KeyModifiers mods) {
    const KeySequence sequence = SequenceOf(key);
    const bool modified = mods != KeyModifiers{};
    const std::string parameter = std::to_string(XtermParameter(mods));
    switch (sequence.form) {
    case KeySequence::Form::Letter:
        return modified ? Csi("1;" + parameter + sequence.letter) : Csi(std::string(1, sequence.letter));
    case KeySequence::Form::FunctionLetter:
        return modified ? Csi("1;" + parameter + sequence.letter) : std::string{kEsc, 'O', sequence.letter};
    case KeySequence::Form::Tilde:
        return Csi(std::to_string(sequence.number) + (modified ? ";" + parameter : "") + "~");
    case KeySequence::Form::Control: break;
    }
    const auto byte = static_cast<char>(sequence.number);
    if (!modified) return std::string(1, byte);
    if (key == NamedKey::Tab && mods == KeyModifiers{.shift = true}) return Csi("Z");
    // ESC ESC would be two Escapes.
    if (mods == KeyModifiers{.alt = true} && key != NamedKey::Escape) return std::string{kEsc, byte};
    return ModifyOtherKeys(mods, sequence.number);
}

// A Ctrl+character code's bytes: its control byte, unless a named key
// sends that byte.
std::string CtrlCharacterBytes(char character, uint16_t keyCode) {
    const auto control = static_cast<char>(keyCode & 0xFF);
    switch (control) {
    case '\t':
    case '\r':
    case kEsc: return ModifyOtherKeys(KeyModifiers{.ctrl = true}, static_cast<unsigned char>(character));
    default: return std::string(1, control);
    }
}

using KeyTable = std::unordered_map<uint16_t, std::string>;

// Every code the decoder's tables give, with the bytes that decode to it;
// the first combination to claim a code keeps it.
KeyTable BuildTable() {
    KeyTable table;
    for (int key = 0; key < kNamedKeyCount; ++key) {
        for (KeyModifiers mods : kModifierOrder) {
            const auto named = static_cast<NamedKey>(key);
            table.try_emplace(NamedKeyEvent(named, mods).keyCode, NamedKeyBytes(named, mods));
        }
    }
    std::string characters(kUnshiftedFirst);
    for (char c = 0x20; c < 0x7F; ++c) {
        if (kUnshiftedFirst.find(c) == std::string_view::npos) characters += c;
    }
    for (char c : characters) {
        if (auto key = CharacterKeyEvent(static_cast<char32_t>(c), {})) table.try_emplace(key->keyCode, 1, c);
    }
    for (char c : characters) {
        if (auto key = CharacterKeyEvent(static_cast<char32_t>(c), KeyModifiers{.ctrl = true})) {
            table.try_emplace(key->keyCode, CtrlCharacterBytes(c, key->keyCode));
        }
        if (auto key = CharacterKeyEvent(static_cast<char32_t>(c), KeyModifiers{.alt = true})) {
            table.try_emplace(key->keyCode, std::string{kEsc, c});
        }
    }
    return table;
}

} // namespace

std::string TerminalBytesForKey(uint16_t keyCode) {
    static const KeyTable table = BuildTable();
    const auto scan = static_cast<uint8_t>(keyCode >> 8);
    const auto character = static_cast<uint8_t>(keyCode & 0xFF);
    if (scan == 0 && character >= 1 && character <= 26) {
        // kbCtrlA .. kbCtrlZ carry no scan code: the letter's Ctrl key.
        if (auto key = CharacterKeyEvent(static_cast<char32_t>('a' + character - 1), KeyModifiers{.ctrl = true})) {
            keyCode = key->keyCode;
        }
    }
    if (const auto found = table.find(keyCode); found != table.end()) return found->second;
    if (character >= 0x80) return Cp437ToUtf8(character);
    if (character >= 0x20 && character < 0x7F) return std::string(1, static_cast<char>(character));
    return {};
}

std::string TerminalBytesForPaste(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '\n')
            bytes += '\r';
        else if (byte >= 0x80)
            bytes += Cp437ToUtf8(byte);
        else
            bytes += c;
    }
    return bytes;
}

} // namespace term
