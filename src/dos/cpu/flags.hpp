#pragma once
// The bits of the FLAGS register and the parity table the ALU consults.

#include <array>
#include <cstdint>

namespace kestrel::dos::flag {

inline constexpr uint16_t CF = 0x0001;
inline constexpr uint16_t PF = 0x0004;
inline constexpr uint16_t AF = 0x0010;
inline constexpr uint16_t ZF = 0x0040;
inline constexpr uint16_t SF = 0x0080;
inline constexpr uint16_t TF = 0x0100;
inline constexpr uint16_t IF = 0x0200;
inline constexpr uint16_t DF = 0x0400;
inline constexpr uint16_t OF = 0x0800;

// The flags an arithmetic result decides.
inline constexpr uint16_t kArithmetic = CF | PF | AF | ZF | SF | OF;
// The bits a program can change; the rest read as the 8086 fixes them:
// bit 1 always set, bits 3 and 5 clear, bits 12 to 15 set.
inline constexpr uint16_t kWritable = 0x0FD5;
inline constexpr uint16_t kFixedOnes = 0xF002;
// A 386 in real mode: bit 1 set, IOPL (12-13) and NT (14) writable, 15 clear.
inline constexpr uint16_t kAlwaysOne = 0x0002;
inline constexpr uint16_t kIoplNt = 0x7000;

constexpr uint16_t Normalized(uint16_t value) { return (value & kWritable) | kFixedOnes; }

// True where a byte has an even number of set bits.
inline constexpr std::array<bool, 256> kEvenParity = [] {
    std::array<bool, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned bits = 0;
        for (unsigned v = i; v != 0; v >>= 1) {
            bits += v & 1;
        }
        table[i] = (bits % 2) == 0;
    }
    return table;
}();

} // namespace kestrel::dos::flag
