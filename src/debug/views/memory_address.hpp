#pragma once
// Real-mode addresses as the memory and stack windows show and read them:
// a segment and a 16-bit offset that wraps within the segment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debug/views/memory_source.hpp"

namespace kestrel {

struct SegmentedAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;

    uint32_t Linear() const { return uint32_t{segment} * 16 + offset; }
    // `bytes` further on, the offset wrapping at 64K as the processor's does.
    SegmentedAddress Plus(int bytes) const {
        return {segment, static_cast<uint16_t>(offset + static_cast<uint16_t>(bytes))};
    }
    // "SSSS:OOOO".
    std::string Text() const;

    friend bool operator==(SegmentedAddress, SegmentedAddress) = default;
};

// Reads what a user typed for an address:
//   SEG:OFS   each side a hex number ("B800", "100h", "0x100"), a register
//             name (DS:SI, ES:DI, SS:BP, CS:IP) or, for the offset, a label
//   OFS       the same without a segment: taken in the program's segment
// A word that starts with a digit is a number; one that starts with a letter
// is a register name, else a label of the program, else a hex number (so
// "B800" reads as a number unless the program has a label of that name).
// Register names need the source's registers. Nothing for anything else, or
// a value beyond 16 bits.
std::optional<SegmentedAddress> ParseMemoryAddress(std::string_view text, MemorySource& source);

// The bytes from `start` on, the offset wrapping within the segment; each
// byte the source could not read is empty. Asks for the whole range first,
// then by sixteen bytes, then byte by byte where a read fails.
std::vector<std::optional<uint8_t>> ReadSegmentBytes(MemorySource& source, SegmentedAddress start, int count);

} // namespace kestrel
