/*
 * Decimal and hexadecimal text for 32-bit integers, and back, using to_chars, from_chars and a
 * plain hex loop; StrToLong strips its own blanks, sign and "$", so from_chars reads only the
 * digits.
 */
#include "util/number_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace kestrel {

std::string IntToStr(std::int32_t value) {
    // Twelve chars hold the longest value, "-2147483648", which has eleven.
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

std::string HexDigits(std::uint32_t value, int digits) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string result(static_cast<std::size_t>(std::clamp(digits, 0, 8)), '0');
    // The string is filled from the right, one nibble per digit, so high digits that do not fit
    // are dropped: HexDigits(0x1234, 2) gives "34".
    for (auto position = result.rbegin(); position != result.rend(); ++position) {
        *position = kHexDigits[value & 0xF];
        value >>= 4;
    }
    return result;
}

std::string WordToHex(std::uint16_t value) { return HexDigits(value, 4); }

std::optional<std::int32_t> StrToLong(std::string_view text) {
    const auto firstNonBlank = text.find_first_not_of(' ');
    if (firstNonBlank == std::string_view::npos) return std::nullopt;
    text.remove_prefix(firstNonBlank);

    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    // from_chars takes no second sign and no blank, and needs at least one
    // digit, so "", "+", "$" and "- 1" all fail here.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc{} || end != text.data() + text.size() || magnitude > 0xFFFF'FFFFu) return std::nullopt;

    auto bits = static_cast<std::uint32_t>(magnitude);
    // Negation works on the unsigned bits so that it wraps instead of overflowing: "-$10" reads
    // 16, becomes FFFFFFF0h and returns -16.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

} // namespace kestrel
