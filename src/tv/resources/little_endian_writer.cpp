/*
 * Writes numbers low byte first by splitting each width into halves down to single bytes. Strings
 * and byte runs are appended raw, with no length prefix or terminator.
 */
#include "tv/resources/little_endian_writer.hpp"

namespace tv {

void LittleEndianWriter::WriteU8(std::uint8_t value) { bytes_.push_back(value); }

void LittleEndianWriter::WriteU16(std::uint16_t value) {
    WriteU8(static_cast<std::uint8_t>(value));
    WriteU8(static_cast<std::uint8_t>(value >> 8));
}

// 0x12345678 becomes 78 56 34 12.
void LittleEndianWriter::WriteU32(std::uint32_t value) {
    WriteU16(static_cast<std::uint16_t>(value));
    WriteU16(static_cast<std::uint16_t>(value >> 16));
}

void LittleEndianWriter::WriteString(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

void LittleEndianWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

} // namespace tv
