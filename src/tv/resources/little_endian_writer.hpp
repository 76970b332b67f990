#pragma once
// Appends little-endian numbers and byte runs to a growing block of memory.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tv {

class LittleEndianWriter {
public:
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteString(std::string_view text);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const& { return bytes_; }
    std::vector<std::uint8_t> Bytes() && { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace tv
