#pragma once
// Numbers to text and back, in the forms that settings files, logs and
// dialogs use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// Decimal digits, with a leading "-" for negative values and no blanks.
std::string IntToStr(std::int32_t value);

// Exactly `digits` upper-case hexadecimal digits, the value's lowest (at
// most eight): HexDigits(255, 2) gives "FF".
std::string HexDigits(std::uint32_t value, int digits);

// Exactly four upper-case hexadecimal digits: 256 gives "0100".
std::string WordToHex(std::uint16_t value);

// Reads a 32-bit integer: leading blanks, an optional "+" or "-", then decimal
// digits or "$" and hexadecimal digits (either case), and nothing after them.
// A magnitude up to 32 bits is accepted and wraps to the signed value
// ("4294967295" and "$FFFFFFFF" read as -1); an empty text, any other
// character or a larger magnitude yields nothing.
std::optional<std::int32_t> StrToLong(std::string_view text);

} // namespace kestrel
