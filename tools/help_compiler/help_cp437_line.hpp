#pragma once
// A line of a UTF-8 help source as the PC character set the help file holds:
// one byte, and so one column, per character.

#include <string>
#include <string_view>
#include <variant>

namespace kestrel {

// What is wrong with one line of a source, for the caller to report at it.
struct HelpLineError {
    std::string message;
};

// The line's code page 437 bytes, tabs kept for the layout to expand; an
// error names the first character that has no byte, or bytes that are not
// UTF-8. The glyph of byte 13 is refused too: that byte ends a help line.
std::variant<std::string, HelpLineError> HelpLineToCp437(std::string_view utf8);

} // namespace kestrel
