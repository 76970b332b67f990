/*
 * Keeps key codes in a ring of words inside the BIOS data area, whose head and tail offsets live
 * there too: Push writes at the tail, Pop reads at the head, and equal offsets mean empty. Ring
 * bounds that are out of range fall back to the defaults.
 */
#include "dos/bios/keyboard_buffer.hpp"

namespace kestrel::dos {

uint16_t KeyboardBuffer::Start() const {
    const uint16_t start = bda_.Word(bda::kKeyboardBufferStartPointer);
    return start >= 0x1E && start < 0x100 ? start : bda::kKeyboardBufferStart;
}

uint16_t KeyboardBuffer::End() const {
    const uint16_t end = bda_.Word(bda::kKeyboardBufferEndPointer);
    return end > Start() && end <= 0x100 ? end : bda::kKeyboardBufferEnd;
}

uint16_t KeyboardBuffer::Next(uint16_t offset) const {
    offset = static_cast<uint16_t>(offset + 2);
    // Stepping past the last word of the ring wraps the offset back to Start.
    return offset >= End() ? Start() : offset;
}

bool KeyboardBuffer::Push(uint16_t code) {
    const uint16_t tail = bda_.Word(bda::kKeyboardTail);
    const uint16_t next = Next(tail);
    // One slot always stays unused so that full differs from empty: a ring of 16 words holds 15
    // keys.
    if (next == bda_.Word(bda::kKeyboardHead)) {
        return false;
    }
    bda_.SetWord(tail, code);
    bda_.SetWord(bda::kKeyboardTail, next);
    return true;
}

std::optional<uint16_t> KeyboardBuffer::Peek() const {
    const uint16_t head = bda_.Word(bda::kKeyboardHead);
    if (head == bda_.Word(bda::kKeyboardTail)) {
        return std::nullopt;
    }
    return bda_.Word(head);
}

std::optional<uint16_t> KeyboardBuffer::Pop() {
    const auto code = Peek();
    if (code) {
        bda_.SetWord(bda::kKeyboardHead, Next(bda_.Word(bda::kKeyboardHead)));
    }
    return code;
}

void KeyboardBuffer::Clear() { bda_.SetWord(bda::kKeyboardHead, bda_.Word(bda::kKeyboardTail)); }

} // namespace kestrel::dos
