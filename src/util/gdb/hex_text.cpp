/*
 * Converts between bytes or numbers and lower-case hexadecimal text; parsing accepts both cases
 * and fails on any character that is not a digit.
 */
#include "util/gdb/hex_text.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kDigits = "0123456789abcdef";

std::optional<uint8_t> DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

} // namespace

std::string HexBytes(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // High nibble first: 9Ah becomes "9a".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text) {
    // Empty text gives an empty vector, not nothing.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto high = DigitValue(text[i]);
        const auto low = DigitValue(text[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(*high << 4 | *low));
    }
    return bytes;
}

std::optional<uint32_t> ParseHexNumber(std::string_view text) {
    // Eight digits at most, so the value always fits in 32 bits: "1f" gives 31.
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text) {
        const auto digit = DigitValue(c);
        if (!digit) {
            return std::nullopt;
        }
        value = value << 4 | *digit;
    }
    return value;
}

} // namespace kestrel
