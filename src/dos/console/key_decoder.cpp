#include "dos/console/key_decoder.hpp"

#include <charconv>
#include <optional>

#include "dos/bios/scan_codes.hpp"

namespace kestrel::dos {

namespace {

constexpr char kEscape = 0x1B;

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
uint8_t ShiftStateFor(int modifier)
{
    const int bits = modifier > 1 ? modifier - 1 : 0;
    uint8_t state = 0;
    if ((bits & 1) != 0) {
        state |= shift::kLeftShift;
    }
    if ((bits & 2) != 0) {
        state |= shift::kAlt;
    }
    if ((bits & 4) != 0) {
        state |= shift::kCtrl;
    }
    return state;
}

std::optional<NamedKey> KeyForFinal(char final)
{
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

std::optional<NamedKey> KeyForTilde(int number)
{
    switch (number) {
    case 1:
    case 7: return NamedKey::Home;
    case 2: return NamedKey::Insert;
    case 3: return NamedKey::Delete;
    case 4:
    case 8: return NamedKey::End;
    case 5: return NamedKey::PageUp;
    case 6: return NamedKey::PageDown;
    case 11: return NamedKey::F1;
    case 12: return NamedKey::F2;
    case 13: return NamedKey::F3;
    case 14: return NamedKey::F4;
    case 15: return NamedKey::F5;
    case 17: return NamedKey::F6;
    case 18: return NamedKey::F7;
    case 19: return NamedKey::F8;
    case 20: return NamedKey::F9;
    case 21: return NamedKey::F10;
    case 23: return NamedKey::F11;
    case 24: return NamedKey::F12;
    default: return std::nullopt;
    }
}

} // namespace

void KeyDecoder::Feed(std::span<const uint8_t> bytes, std::vector<KeyStroke>& keys)
{
    pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!pending_.empty()) {
        const std::size_t used = DecodeOne(keys, false);
        if (used == 0) {
            return;
        }
        pending_.erase(0, used);
    }
}

void KeyDecoder::Flush(std::vector<KeyStroke>& keys)
{
    while (!pending_.empty()) {
        std::size_t used = DecodeOne(keys, true);
        if (used == 0) {
            used = 1;  // nothing sensible: drop the byte
        }
        pending_.erase(0, used);
    }
}

std::size_t KeyDecoder::DecodeOne(std::vector<KeyStroke>& keys, bool final)
{
    const auto first = static_cast<uint8_t>(pending_[0]);
    if (first == static_cast<uint8_t>(kEscape)) {
        return DecodeEscape(keys, final);
    }
    if (first >= 0x80) {
        return DecodeUtf8(keys, final);
    }
    if (first == kBreakCharacter) {
        KeyStroke key;
        key.ctrlBreak = true;
        key.shiftState = shift::kCtrl;
        keys.push_back(key);
        return 1;
    }
    keys.push_back(KeyForCharacter(first));
    return 1;
}

std::size_t KeyDecoder::DecodeUtf8(std::vector<KeyStroke>& keys, bool final)
{
    const auto first = static_cast<uint8_t>(pending_[0]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (length == 1) {
        return 1;  // a stray continuation byte
    }
    if (pending_.size() < length) {
        return final ? pending_.size() : 0;
    }
    char32_t codePoint = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<uint8_t>(pending_[i]) & 0x3F);
    }
    if (const auto byte = codePage_.FromUnicode(codePoint)) {
        keys.push_back(KeyForCharacter(*byte));
    }
    return length;
}

std::size_t KeyDecoder::DecodeEscape(std::vector<KeyStroke>& keys, bool final)
{
    if (pending_.size() == 1) {
        if (!final) {
            return 0;
        }
        keys.push_back(KeyForCharacter(0x1B));
        return 1;
    }
    const char second = pending_[1];
    if (second != '[' && second != 'O') {
        // Escape then a character: Alt with that key.
        if (second == kEscape) {
            keys.push_back(KeyForCharacter(0x1B));
            return 1;
        }
        if (const auto key = KeyForAltCharacter(static_cast<uint8_t>(second))) {
            keys.push_back(*key);
        }
        return 2;
    }
    // CSI or SS3: parameters, then a final byte in 40h..7Eh.
    std::size_t end = 2;
    if (second == '[' && pending_.size() > 2 && pending_[2] == '[') {
        end = 3;  // the Linux console's F1..F5: ESC [ [ A..E
    }
    while (end < pending_.size() && (pending_[end] < 0x40 || pending_[end] > 0x7E)) {
        ++end;
    }
    if (end >= pending_.size()) {
        if (!final) {
            return 0;
        }
        keys.push_back(KeyForCharacter(0x1B));
        return 1;
    }
    const char finalByte = pending_[end];
    const std::string_view params(pending_.data() + 2, end - 2);
    const std::size_t used = end + 1;

    if (params.size() == 1 && params[0] == '[') {
        if (finalByte >= 'A' && finalByte <= 'E') {
            keys.push_back(KeyForNamedKey(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (finalByte - 'A')), 0));
        }
        return used;
    }
    int numbers[2] = {0, 1};
    std::size_t count = 0;
    for (std::size_t start = 0; start <= params.size() && count < 2;) {
        std::size_t stop = params.find(';', start);
        if (stop == std::string_view::npos) {
            stop = params.size();
        }
        int value = 0;
        std::from_chars(params.data() + start, params.data() + stop, value);
        numbers[count++] = value;
        start = stop + 1;
    }
    const uint8_t state = ShiftStateFor(count >= 2 ? numbers[1] : 1);
    if (finalByte == '~') {
        if (const auto key = KeyForTilde(numbers[0])) {
            keys.push_back(KeyForNamedKey(*key, state));
        }
        return used;
    }
    if (finalByte == 'Z') {
        KeyStroke backTab;
        backTab.scanCode = 0x0F;
        backTab.shiftState = shift::kLeftShift;
        keys.push_back(backTab);
        return used;
    }
    if (const auto key = KeyForFinal(finalByte)) {
        keys.push_back(KeyForNamedKey(*key, state));
    }
    return used;
}

} // namespace kestrel::dos
