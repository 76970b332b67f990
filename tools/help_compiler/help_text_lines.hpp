#pragma once
// Small text helpers the help compiler's readers share.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrel {

// The text split at LF, each line without its CR: a final line end does not
// start another line.
std::vector<std::string_view> SplitHelpLines(std::string_view text);

std::string_view TrimBlanks(std::string_view text); // spaces and tabs, both ends

// A context number: decimal digits only, at most 65535.
std::optional<uint16_t> ParseContextNumber(std::string_view text);

} // namespace kestrel
