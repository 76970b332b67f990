/*
 * Reads one record's little-endian fields from a position, moving forward by each field's width;
 * any refused read clears ok_, and every later read then returns zero or empty.
 */
#include "help/help_record_reader.hpp"

#include <array>
#include <span>

namespace kestrel {

uint64_t HelpRecordReader::Remaining() const {
    const uint64_t size = stream_.Size();
    return position_ < size ? size - position_ : 0;
}

bool HelpRecordReader::Fits(std::size_t count, std::size_t itemSize) {
    // Division keeps the product from overflowing: 10 items of 6 bytes need Remaining of at least
    // 60, checked as 10 <= 60 / 6.
    if (ok_ && (itemSize == 0 || count <= Remaining() / itemSize)) return true;
    ok_ = false;
    return false;
}

uint32_t HelpRecordReader::ReadNumber(std::size_t width) {
    std::array<uint8_t, 4> bytes{};
    if (!ok_ || !stream_.ReadAt(position_, std::span(bytes).first(width))) {
        ok_ = false;
        return 0;
    }
    position_ += width;
    uint32_t value = 0;
    // Low byte first: bytes 0x34 then 0x12 give 0x1234.
    for (std::size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

uint8_t HelpRecordReader::ReadU8() { return static_cast<uint8_t>(ReadNumber(1)); }
uint16_t HelpRecordReader::ReadU16() { return static_cast<uint16_t>(ReadNumber(2)); }
int16_t HelpRecordReader::ReadI16() { return static_cast<int16_t>(ReadNumber(2)); }
int32_t HelpRecordReader::ReadI32() { return static_cast<int32_t>(ReadNumber(4)); }

std::string HelpRecordReader::ReadString(std::size_t count) {
    if (!Fits(count, 1)) return {};
    std::string text(count, '\0');
    // A failed read leaves position_ unchanged and ok_ false.
    if (!stream_.ReadAt(position_, std::span(reinterpret_cast<uint8_t*>(text.data()), count))) {
        ok_ = false;
        return {};
    }
    position_ += count;
    return text;
}

} // namespace kestrel
