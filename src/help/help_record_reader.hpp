#pragma once
// Reads the little-endian numbers and byte runs of one record from a help
// stream, never past its end. After the first refused read every later read
// fails too, so a loader reads a whole record and checks Ok() once.

#include <cstddef>
#include <cstdint>
#include <string>

#include "help/help_stream.hpp"

namespace kestrel {

class HelpRecordReader {
public:
    HelpRecordReader(THelpStream& stream, uint64_t position) : stream_(stream), position_(position) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    int16_t ReadI16();
    int32_t ReadI32();
    std::string ReadString(std::size_t count);

    // Whether count items of itemSize bytes each can still lie in the
    // stream; a loader asks before it allocates for a count it read, and a
    // count that cannot fit fails the record.
    bool Fits(std::size_t count, std::size_t itemSize);

    bool Ok() const { return ok_; }
    uint64_t Remaining() const;

private:
    uint32_t ReadNumber(std::size_t width);

    THelpStream& stream_;
    uint64_t position_;
    bool ok_ = true;
};

} // namespace kestrel
