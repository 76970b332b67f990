#pragma once
// Standard input when it is redirected, shared by the BIOS (which types it
// into the keyboard buffer) and DOS (which reads it through handle 0), so
// that each byte is taken from the host once. One byte can be looked at
// without being taken, as DOS's input-status call needs.

#include <cstdint>
#include <optional>
#include <span>

#include "dos/console/host_console.hpp"

namespace kestrel::dos {

class StandardInput {
public:
    explicit StandardInput(HostConsole& console) : console_(console) {}

    // The next byte, left in place; nothing when none has come yet or the
    // input has ended.
    std::optional<uint8_t> Peek();

    // Never blocks: a read of zero bytes without endOfInput means "nothing yet".
    InputRead Read(std::span<uint8_t> buffer);

    // True once a read has found the end and every byte has been taken.
    bool Ended() const { return ended_ && !held_; }

private:
    HostConsole& console_;
    std::optional<uint8_t> held_;
    bool ended_ = false;
};

} // namespace kestrel::dos
