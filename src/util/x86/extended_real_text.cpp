/*
 * Turns the ten bytes of an 80-bit real into a kind and a text. Split pulls out the fields and
 * ClassifyExtendedReal sorts out the special encodings. For finite values, ExactDigits writes the
 * value as an exact decimal in Decimal's base-10^9 limbs, RoundDigits cuts it to 18 digits, and
 * Layout picks fixed or E notation.
 */
#include "util/x86/extended_real_text.hpp"

#include <vector>

namespace kestrel {
namespace {

constexpr int kExponentBias = 16383;
constexpr int kSignificandBits = 63; // below the integer bit
constexpr uint16_t kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr size_t kSignificantDigits = 18;
// Fixed notation for decimal exponents in [kLowestFixed, kSignificantDigits).
constexpr int kLowestFixed = -5;

struct Fields {
    bool negative;
    uint16_t exponent;
    uint64_t significand;
};

Fields Split(const ExtendedRealBytes& bytes) {
    uint64_t significand = 0;
    // Byte 7 is read first and ends up shifted the furthest, so the low-byte-first bytes give the
    // significand with byte 7 on top.
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[static_cast<size_t>(i)];
    const auto signExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    return {(signExponent & 0x8000) != 0, static_cast<uint16_t>(signExponent & kMaxExponent), significand};
}

// A natural number in base 10^9, least significant limb first.
class Decimal {
public:
    // The do-while leaves one limb even for zero, which Digits relies on when it reads the last
    // limb.
    explicit Decimal(uint64_t value) {
        do {
            limbs_.push_back(static_cast<uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Multiplies by factor^count, factor below 2^31.
    void MultiplyBy(uint32_t factor, int count) {
        for (int i = 0; i < count; ++i) MultiplySmall(factor);
    }

    std::string Digits() const {
        std::string text = std::to_string(limbs_.back());
        // Every limb below the top one is padded to nine digits: limbs {5, 12} give "12000000005".
        for (size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs_[i]);
            text += std::string(9 - limb.size(), '0') + limb;
        }
        return text;
    }

private:
    static constexpr uint64_t kBase = 1'000'000'000;

    void MultiplySmall(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product % kBase);
            carry = product / kBase;
        }
        // The product stays below 2^64, but the final carry can exceed 10^9 and so take two limbs.
        for (; carry != 0; carry /= kBase) limbs_.push_back(static_cast<uint32_t>(carry % kBase));
    }

    std::vector<uint32_t> limbs_;
};

// significand * 2^binaryExponent as decimal digits and the power of ten of
// the last digit: exact, since 2^-k = 5^k * 10^-k.
std::pair<std::string, int> ExactDigits(uint64_t significand, int binaryExponent) {
    Decimal number(significand);
    constexpr uint32_t kTwoToThe29 = uint32_t{1} << 29;
    // Both factors stay below 2^31, as MultiplyBy requires; 5^14 would not.
    constexpr uint32_t kFiveToThe13 = 1'220'703'125;
    if (binaryExponent >= 0) {
        number.MultiplyBy(kTwoToThe29, binaryExponent / 29);
        number.MultiplyBy(2, binaryExponent % 29);
        return {number.Digits(), 0};
    }
    const int fives = -binaryExponent;
    number.MultiplyBy(kFiveToThe13, fives / 13);
    number.MultiplyBy(5, fives % 13);
    // A negative exponent multiplies by five instead and sets the power of the last digit: 3 ×
    // 2^-1 gives digits "15" with power -1, that is 1.5.
    return {number.Digits(), binaryExponent};
}

// Rounds the digits to kSignificantDigits, half away from zero; answers
// the decimal exponent of the first digit.
int RoundDigits(std::string& digits, int lastPower) {
    int firstPower = lastPower + static_cast<int>(digits.size()) - 1;
    if (digits.size() > kSignificantDigits) {
        // Only the first dropped digit decides; the digits hold the magnitude, so rounding up
        // moves away from zero.
        const bool up = digits[kSignificantDigits] >= '5';
        digits.resize(kSignificantDigits);
        if (up) {
            size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // All eighteen digits were nines: they become 1 and seventeen zeros, and the power of
            // the first digit rises by one.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++firstPower;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return firstPower;
}

std::string Layout(const std::string& digits, int power) {
    if (power >= kLowestFixed && power < static_cast<int>(kSignificantDigits)) {
        // Digits "1" at power -3 give "0.001": -power - 1 zeros go between the point and the
        // digits.
        if (power < 0) return "0." + std::string(static_cast<size_t>(-power - 1), '0') + digits;
        const auto whole = static_cast<size_t>(power) + 1;
        if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
        return digits.substr(0, whole) + "." + digits.substr(whole);
    }
    // Outside the fixed range one digit stands before the point: "15" at power 1000 gives
    // "1.5E+1000".
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    return text + (power < 0 ? "E-" : "E+") + std::to_string(power < 0 ? -power : power);
}

std::string ValueText(const Fields& fields) {
    // A denormal's exponent field 0 stands for the smallest exponent, 1.
    const int exponent = fields.exponent == 0 ? 1 : fields.exponent;
    // For 1.0 the exponent is 16383 and the significand 2^63, so the digits are 10^63 with last
    // power -63, which rounds to "1" at power 0.
    auto [digits, lastPower] = ExactDigits(fields.significand, exponent - kExponentBias - kSignificandBits);
    const int power = RoundDigits(digits, lastPower);
    return (fields.negative ? "-" : "") + Layout(digits, power);
}

} // namespace

ExtendedRealKind ClassifyExtendedReal(const ExtendedRealBytes& bytes) {
    const Fields fields = Split(bytes);
    const bool integerBit = (fields.significand & kIntegerBit) != 0;
    if (fields.exponent == kMaxExponent) {
        // Without the integer bit this is a pseudo-infinity or a pseudo-NaN; with it, a zero
        // fraction is infinity.
        if (!integerBit) return ExtendedRealKind::Invalid;
        return (fields.significand & ~kIntegerBit) == 0 ? ExtendedRealKind::Infinity : ExtendedRealKind::NaN;
    }
    // Exponent zero counts as a denormal whatever its integer bit, as long as any significand bit
    // is set.
    if (fields.exponent == 0) return fields.significand == 0 ? ExtendedRealKind::Zero : ExtendedRealKind::Denormal;
    return integerBit ? ExtendedRealKind::Normal : ExtendedRealKind::Invalid;
}

std::string ExtendedRealText(const ExtendedRealBytes& bytes) {
    const Fields fields = Split(bytes);
    switch (ClassifyExtendedReal(bytes)) {
    case ExtendedRealKind::Zero: return fields.negative ? "-0" : "0";
    case ExtendedRealKind::Infinity: return fields.negative ? "-Inf" : "+Inf";
    case ExtendedRealKind::NaN: return "NaN";
    case ExtendedRealKind::Invalid: return "invalid";
    case ExtendedRealKind::Denormal: return ValueText(fields) + " denormal";
    case ExtendedRealKind::Normal: break;
    }
    return ValueText(fields);
}

} // namespace kestrel
