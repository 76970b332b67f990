/*
 * Routes every read through ReadBytes, which checks the remaining length and latches the failure
 * flag, so numbers and strings share one bounds rule.
 */
#include "tv/resources/little_endian_reader.hpp"

namespace tv {

std::uint8_t LittleEndianReader::ReadU8() { return static_cast<std::uint8_t>(ReadNumber(1)); }

std::uint16_t LittleEndianReader::ReadU16() { return static_cast<std::uint16_t>(ReadNumber(2)); }

std::uint32_t LittleEndianReader::ReadU32() { return ReadNumber(4); }

std::string LittleEndianReader::ReadString(std::size_t count) {
    const auto run = ReadBytes(count);
    return std::string(run.begin(), run.end());
}

std::span<const std::uint8_t> LittleEndianReader::ReadBytes(std::size_t count) {
    // Once the reader has failed, even a read that would fit is refused, and the position stays
    // where the first failure left it.
    if (!ok_ || count > Remaining()) {
        ok_ = false;
        return {};
    }
    const auto run = bytes_.subspan(position_, count);
    position_ += count;
    return run;
}

std::uint32_t LittleEndianReader::ReadNumber(std::size_t width) {
    std::uint32_t value = 0;
    const auto run = ReadBytes(width);
    // Takes the low byte first, so 34 12 gives 0x1234. A refused read gives an empty run and the
    // value 0.
    for (std::size_t i = 0; i < run.size(); ++i) value |= std::uint32_t{run[i]} << (8 * i);
    return value;
}

} // namespace tv
