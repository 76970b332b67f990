/*
 * Builds the segment-addressed accessors on the header's byte primitives. Words, block copies and
 * strings all go through Read8 and Write8 one byte at a time, so every offset wraps within its 64K
 * segment and every physical address within the megabyte.
 */
#include "dos/memory.hpp"

#include <algorithm>

namespace kestrel::dos {

Memory::Memory() : bytes_(kMemorySize, MemoryCell{0}) {}

uint16_t Memory::Read16(uint16_t segment, uint16_t offset) const {
    // Little-endian: the low byte is at offset, the high byte at offset+1. At offset FFFFh the
    // high byte comes from offset 0 of the same segment, not from the next paragraph.
    return static_cast<uint16_t>(Read8(segment, offset) | (Read8(segment, static_cast<uint16_t>(offset + 1)) << 8));
}

void Memory::Write16(uint16_t segment, uint16_t offset, uint16_t value) {
    Write8(segment, offset, static_cast<uint8_t>(value));
    Write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

// A span longer than 64K wraps round and overwrites its own start in the segment.
void Memory::CopyIn(uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) {
        Write8(segment, offset++, byte);
    }
}

std::vector<uint8_t> Memory::CopyOut(uint16_t segment, uint16_t offset, std::size_t length) const {
    std::vector<uint8_t> out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(Read8(segment, offset++));
    }
    return out;
}

std::string Memory::ReadString(uint16_t segment, uint16_t offset, uint8_t terminator, std::size_t maxLength) const {
    std::string text;
    // Stops at the terminator or after maxLength bytes, whichever comes first; a maxLength of 0
    // reads nothing.
    while (text.size() < maxLength) {
        const uint8_t ch = Read8(segment, offset++);
        if (ch == terminator) {
            break;
        }
        text.push_back(static_cast<char>(ch));
    }
    return text;
}

void Memory::WriteString(uint16_t segment, uint16_t offset, std::string_view text, bool zeroTerminated) {
    for (char ch : text) {
        Write8(segment, offset++, static_cast<uint8_t>(ch));
    }
    if (zeroTerminated) {
        Write8(segment, offset, 0);
    }
}

void Memory::Clear() { std::fill(bytes_.begin(), bytes_.end(), MemoryCell{0}); }

} // namespace kestrel::dos
