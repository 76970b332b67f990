#pragma once
// A two-way stream of bytes to the debugger: a socket, a pipe, or a buffer
// in tests.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kestrel::dos {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads up to buffer.size() bytes; with `wait` blocks until there are
    // some (or a signal arrives), without it answers 0 when none are there
    // yet. Nothing once the stream has ended or failed.
    virtual std::optional<std::size_t> Read(std::span<uint8_t> buffer, bool wait) = 0;
    // False when the bytes could not all be written.
    virtual bool Write(std::string_view bytes) = 0;
};

} // namespace kestrel::dos
