#pragma once
// The coprocessor's 80-bit format as a person reads it: a sign bit, a
// 15-bit exponent biased by 16383 and a 64-bit significand whose top bit is
// the explicit integer bit, stored low byte first. The decimal text is
// worked out exactly with integer arithmetic, so it is the same on every
// host whatever its long double.

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

using ExtendedRealBytes = std::array<uint8_t, 10>;

enum class ExtendedRealKind {
    Zero,
    Normal,
    Denormal, // exponent 0 with a significand: tiny values below the normal range
    Infinity,
    NaN,
    Invalid, // an encoding the 387 no longer accepts (unnormals, pseudo-NaNs)
};

ExtendedRealKind ClassifyExtendedReal(const ExtendedRealBytes& bytes);

// The value in at most 18 significant digits, trailing zeros dropped: "1",
// "-2.5", "0.001", "1.5E+1000"; "-0" for a negative zero; "+Inf", "-Inf",
// "NaN", "invalid"; a denormal's value followed by " denormal".
std::string ExtendedRealText(const ExtendedRealBytes& bytes);

} // namespace kestrel
