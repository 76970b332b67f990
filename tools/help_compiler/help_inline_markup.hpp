#pragma once
// Cross references written inline, {text|name}, and "{{" for a literal brace.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "help_cp437_line.hpp"

namespace kestrel {

struct HelpInlinePiece {
    std::string text;
    std::string target; // the name a cross reference leads to; empty for plain text
};

// The pieces of one source line, in order; plain pieces may hold tabs.
std::variant<std::vector<HelpInlinePiece>, HelpLineError> ParseHelpInline(std::string_view line);

} // namespace kestrel
