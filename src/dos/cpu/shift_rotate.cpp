// Shifts and rotates (groups C0, C1, D0..D3). The count is not masked here:
// the 8086 shifts by CL up to 255 times, while the 80186 masks immediate
// counts to five bits before they arrive.

#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

// Works on the value widened to 64 bits, so the bits shifted or rotated out are still there to
// read CF from; it then writes the flags and returns the result cut back to T.
template <typename T> T Cpu::ShiftRotate(unsigned operation, T value, unsigned count) {
    // A zero count changes neither the value nor any flag.
    if (count == 0) {
        return value;
    }
    constexpr unsigned kBits = sizeof(T) * 8;
    constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;
    constexpr uint64_t kSign = uint64_t{1} << (kBits - 1);
    const uint64_t v = value;
    uint64_t result = 0;
    bool carry = false;
    bool overflow = false;

    switch (operation) {
    case 0: { // ROL
        // Rotating by a multiple of the width leaves the value as it was, but CF still takes its
        // low bit. Example: an 8-bit ROL of 81h by 1 gives 03h with CF 1, and OF 1 because the top
        // bit is 0.
        const unsigned c = count % kBits;
        result = c == 0 ? v : ((v << c) | (v >> (kBits - c))) & kMask;
        carry = (result & 1) != 0;
        overflow = ((result & kSign) != 0) != carry;
        break;
    }
    case 1: { // ROR
        const unsigned c = count % kBits;
        result = c == 0 ? v : ((v >> c) | (v << (kBits - c))) & kMask;
        carry = (result & kSign) != 0;
        overflow = (((result >> (kBits - 1)) ^ (result >> (kBits - 2))) & 1) != 0;
        break;
    }
    case 2: { // RCL: a rotate through kBits + 1 bits, CF on top
        // CF sits above the top bit, so the cycle is kBits + 1 bits long. Example: an 8-bit RCL of
        // 80h by 1 with CF set makes wide 180h and rotated 101h, giving 01h with CF 1.
        const unsigned c = count % (kBits + 1);
        const uint64_t wide = v | (uint64_t{CF()} << kBits);
        const uint64_t wideMask = (uint64_t{1} << (kBits + 1)) - 1;
        const uint64_t rotated = c == 0 ? wide : ((wide << c) | (wide >> (kBits + 1 - c))) & wideMask;
        result = rotated & kMask;
        carry = ((rotated >> kBits) & 1) != 0;
        overflow = ((result & kSign) != 0) != carry;
        break;
    }
    case 3: { // RCR
        const unsigned c = count % (kBits + 1);
        const uint64_t wide = v | (uint64_t{CF()} << kBits);
        const uint64_t wideMask = (uint64_t{1} << (kBits + 1)) - 1;
        const uint64_t rotated = c == 0 ? wide : ((wide >> c) | (wide << (kBits + 1 - c))) & wideMask;
        result = rotated & kMask;
        carry = ((rotated >> kBits) & 1) != 0;
        overflow = (((result >> (kBits - 1)) ^ (result >> (kBits - 2))) & 1) != 0;
        break;
    }
    case 4:
    case 6: // SHL (and its undocumented twin)
        result = count >= kBits ? 0 : (v << count) & kMask;
        // Beyond the width nothing is left to shift out, so CF clears. At exactly the width, CF is
        // the operand's lowest bit.
        carry = count <= kBits && ((v >> (kBits - count)) & 1) != 0;
        overflow = ((result & kSign) != 0) != carry;
        break;
    case 5: // SHR
        result = count >= kBits ? 0 : v >> count;
        carry = count <= kBits && ((v >> (count - 1)) & 1) != 0;
        overflow = count <= kBits && (((v >> (count - 1)) & kSign) != 0);
        break;
    default: { // SAR
        // The value is sign-extended to 64 bits. Counts of the width or more shift by one less, so
        // the result is all sign bits and CF is the sign too. Example: an 8-bit SAR of 80h by 9
        // gives FFh with CF 1.
        const int64_t sv = static_cast<int64_t>(v << (64 - kBits)) >> (64 - kBits);
        const unsigned c = count < kBits ? count : kBits;
        result = static_cast<uint64_t>(sv >> (c < kBits ? c : kBits - 1)) & kMask;
        carry = ((sv >> (c - 1)) & 1) != 0;
        overflow = false;
        break;
    }
    }

    uint16_t values = (carry ? flag::CF : 0) | (overflow ? flag::OF : 0);
    uint16_t which = flag::CF | flag::OF;
    // Rotates touch only CF and OF; shifts also write SF, ZF, PF and AF from the result.
    if (operation >= 4) {
        which |= flag::SF | flag::ZF | flag::PF | flag::AF;
        values |= SignZeroParity<T>(static_cast<T>(result));
    }
    SetArithmeticFlags(which, values);
    return static_cast<T>(result);
}

template uint8_t Cpu::ShiftRotate<uint8_t>(unsigned, uint8_t, unsigned);
template uint16_t Cpu::ShiftRotate<uint16_t>(unsigned, uint16_t, unsigned);
template uint32_t Cpu::ShiftRotate<uint32_t>(unsigned, uint32_t, unsigned);

} // namespace kestrel::dos
