/*
 * Puts at most one peeked byte in front of the console's input and remembers the end once the
 * console reports it.
 */
#include "dos/console/standard_input.hpp"

namespace kestrel::dos {

std::optional<uint8_t> StandardInput::Peek() {
    if (!held_ && !ended_) {
        uint8_t byte = 0;
        const InputRead read = console_.ReadInput(std::span<uint8_t>(&byte, 1));
        if (read.count == 1) {
            held_ = byte;
        }
        ended_ = read.endOfInput;
    }
    return held_;
}

InputRead StandardInput::Read(std::span<uint8_t> buffer) {
    InputRead result;
    if (buffer.empty()) {
        return result;
    }
    if (held_) {
        buffer[0] = *held_;
        held_.reset();
        result.count = 1;
        buffer = buffer.subspan(1);
    }
    if (ended_ || buffer.empty()) {
        // The end is reported only on a read that returned nothing, so a held last byte is
        // delivered before the end.
        result.endOfInput = ended_ && result.count == 0;
        return result;
    }
    const InputRead more = console_.ReadInput(buffer);
    result.count += more.count;
    ended_ = more.endOfInput;
    result.endOfInput = ended_ && result.count == 0;
    return result;
}

} // namespace kestrel::dos
