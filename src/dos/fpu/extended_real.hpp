#pragma once
// A value in the coprocessor's 80-bit extended format, laid out in memory as
// the x87 stores it (significand first, then sign and exponent), so that the
// same bytes are what FSTP TBYTE writes and what the host's FLD reads.

#include <cstdint>

namespace kestrel::dos {

struct ExtendedReal {
    uint64_t significand = 0;
    uint16_t signExponent = 0;

    bool operator==(const ExtendedReal&) const = default;

    uint16_t Exponent() const { return signExponent & 0x7FFF; }
    bool Negative() const { return (signExponent & 0x8000) != 0; }
};

// The real indefinite: the quiet NaN every masked invalid operation gives.
inline constexpr ExtendedReal kRealIndefinite{0xC000000000000000, 0xFFFF};

// The tag a register gets when it holds `value`: 0 valid, 1 zero, 2 special
// (NaN, infinity, denormal or an unsupported encoding). Empty (3) is kept by
// the register file, not by the value.
inline uint16_t TagOf(const ExtendedReal& value) {
    const uint16_t exponent = value.Exponent();
    const bool integerBit = (value.significand >> 63) != 0;
    if (exponent == 0) {
        return value.significand == 0 ? 1 : 2;
    }
    return exponent == 0x7FFF || !integerBit ? 2 : 0;
}

} // namespace kestrel::dos
