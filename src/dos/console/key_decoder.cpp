#include "dos/console/key_decoder.hpp"

#include <string_view>

namespace kestrel::dos {
namespace {

// The terminal library gives these combinations synthetic codes; the BIOS gives
// the key's own scan code (with the shift state) or its enhanced code.
uint16_t BiosCodeOf(uint16_t keyCode) {
    switch (keyCode) {
    case 0x0400: return 0x9200; // Ctrl+Ins
    case 0x0500: return 0x5200; // Shift+Ins
    case 0x0600: return 0x9300; // Ctrl+Del
    case 0x0700: return 0x5300; // Shift+Del
    case 0x0800: return 0x0E00; // Alt+Backspace
    default: return keyCode;
    }
}

} // namespace

void KeyDecoder::Drain(std::vector<KeyStroke>& keys, std::vector<PointerEvent>* pointer) {
    while (auto input = decoder_.Next()) {
        if (input->kind == term::Input::Kind::Mouse && pointer != nullptr) {
            const term::MouseReport& mouse = input->mouse;
            pointer->push_back({mouse.where.x, mouse.where.y, mouse.buttons});
            continue;
        }
        if (input->kind != term::Input::Kind::Key) continue;
        const uint16_t code = BiosCodeOf(input->key.keyCode);
        KeyStroke key;
        key.scanCode = static_cast<uint8_t>(code >> 8);
        key.character = static_cast<uint8_t>(code & 0xFF);
        // The event's Ctrl and Alt bits are the BIOS flag byte's; a terminal
        // cannot tell the two Shift keys apart, so Shift reads as the left one.
        const uint16_t state = input->key.controlKeyState;
        key.shiftState =
            static_cast<uint8_t>((state & (shift::kCtrl | shift::kAlt)) |
                                 ((state & (shift::kLeftShift | shift::kRightShift)) ? shift::kLeftShift : 0));
        keys.push_back(key);
    }
}

void KeyDecoder::Feed(std::span<const uint8_t> bytes, std::vector<KeyStroke>& keys,
                      std::vector<PointerEvent>* pointer) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<uint8_t>(text[i]) != kBreakCharacter) continue;
        decoder_.Feed(text.substr(start, i - start));
        Drain(keys, pointer);
        KeyStroke brk;
        brk.ctrlBreak = true;
        keys.push_back(brk);
        start = i + 1;
    }
    decoder_.Feed(text.substr(start));
    Drain(keys, pointer);
}

void KeyDecoder::Flush(std::vector<KeyStroke>& keys, std::vector<PointerEvent>* pointer) {
    decoder_.FlushPending();
    Drain(keys, pointer);
}

} // namespace kestrel::dos
