#pragma once
// A ByteStream on a connected socket or a pipe's file descriptor, which it
// owns and closes.

#include "dos/debug/byte_stream.hpp"

namespace kestrel::dos {

class FdStream final : public ByteStream {
public:
    explicit FdStream(int fd) : fd_(fd) {}
    ~FdStream() override;
    FdStream(const FdStream&) = delete;
    FdStream& operator=(const FdStream&) = delete;

    std::optional<std::size_t> Read(std::span<uint8_t> buffer, bool wait) override;
    bool Write(std::string_view bytes) override;

private:
    int fd_;
};

} // namespace kestrel::dos
