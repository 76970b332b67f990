#pragma once
// The machine's one megabyte of memory: a flat array addressed by 20-bit
// physical addresses, wrapping at FFFFFh as the 8086's address bus does.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrel::dos {

inline constexpr uint32_t kMemorySize = 0x100000;
inline constexpr uint32_t kAddressMask = kMemorySize - 1;

// One byte of the machine's memory. A type of its own, rather than a char
// type, tells the compiler that stores to emulated memory never touch the
// processor's registers, so they can stay in host registers.
enum class MemoryCell : uint8_t {};

// segment:offset as a physical address.
constexpr uint32_t PhysicalAddress(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & kAddressMask;
}

class Memory {
public:
    Memory();

    MemoryCell* Cells() { return bytes_.data(); }
    // The same bytes for block transfers.
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(bytes_.data()); }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }

    uint8_t Read8(uint32_t address) const { return static_cast<uint8_t>(bytes_[address & kAddressMask]); }
    void Write8(uint32_t address, uint8_t value) { bytes_[address & kAddressMask] = static_cast<MemoryCell>(value); }

    // A word inside one segment: the second byte is at offset+1 of the same
    // segment, so a word at offset FFFFh wraps to offset 0.
    uint8_t Read8(uint16_t segment, uint16_t offset) const { return Read8(PhysicalAddress(segment, offset)); }
    uint16_t Read16(uint16_t segment, uint16_t offset) const;
    void Write8(uint16_t segment, uint16_t offset, uint8_t value) { Write8(PhysicalAddress(segment, offset), value); }
    void Write16(uint16_t segment, uint16_t offset, uint16_t value);

    // Block copies, byte by byte through the segment (offsets wrap).
    void CopyIn(uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes);
    std::vector<uint8_t> CopyOut(uint16_t segment, uint16_t offset, std::size_t length) const;

    // A string ended by `terminator` (not included), at most maxLength bytes.
    std::string ReadString(uint16_t segment, uint16_t offset, uint8_t terminator, std::size_t maxLength) const;
    // Writes the bytes and then, if asked, a terminating zero.
    void WriteString(uint16_t segment, uint16_t offset, std::string_view text, bool zeroTerminated);

    void Clear();

private:
    std::vector<MemoryCell> bytes_;
};

} // namespace kestrel::dos
