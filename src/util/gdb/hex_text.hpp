#pragma once
// The hexadecimal text of the remote debugging protocol: bytes as pairs of
// digits, numbers as digits with the most significant first.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Each byte as two lower-case digits.
std::string HexBytes(std::span<const uint8_t> bytes);
// Pairs of digits as bytes; nothing for an odd count or a non-digit.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text);
// A number of at most eight digits; nothing for an empty text or a non-digit.
std::optional<uint32_t> ParseHexNumber(std::string_view text);

} // namespace kestrel
