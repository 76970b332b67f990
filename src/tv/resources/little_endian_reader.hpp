#pragma once
// Reads little-endian numbers and byte runs from a block of memory, refusing
// any read past its end. After the first refused read every later read fails
// too, so a parser may read a whole record and check Ok() once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tv {

class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    // The next count bytes as a string; empty (and failed) when fewer remain.
    std::string ReadString(std::size_t count);
    // The next count bytes; an empty span (and failed) when fewer remain.
    std::span<const std::uint8_t> ReadBytes(std::size_t count);

    bool Ok() const { return ok_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return position_ == bytes_.size(); }

private:
    std::uint32_t ReadNumber(std::size_t width);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace tv
