#pragma once
// The lines ::flags and ::cpu turn into, laid out the same way in every
// instruction topic.

#include <string>
#include <string_view>
#include <variant>

#include "help_cp437_line.hpp"

namespace kestrel {

// The label of the flags table; a cross reference to @flags when the help
// file has that topic.
inline constexpr std::string_view kFlagsTitle = "Flags";
// What follows the title on its line: the flags' letters.
inline constexpr std::string_view kFlagsLetters = "    O D I T S Z A P C";
inline constexpr std::string_view kFlagsLabel = "@flags";

// The row of marks under the letters, from "O* S* Z? ..." ("" or "-": no flag
// changes; an unlisted flag shows "-").
std::variant<std::string, HelpLineError> FlagMarksRow(std::string_view argument);

// "Processor  8086 and later" from "8086".
std::variant<std::string, HelpLineError> ProcessorLine(std::string_view argument);

} // namespace kestrel
