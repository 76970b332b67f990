#pragma once
// A line of a UTF-8 help source as the PC character set the help file holds:
// one byte, and so one column, per character.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// What is wrong with one line of a source, for the caller to report at it.
struct HelpLineError {
    std::string message;
};

struct HelpCp437Line {
    std::string bytes;                  // tabs kept for the layout; '?' for a character that has no byte
    std::optional<HelpLineError> error; // the first such character, or bytes that are not UTF-8
};

// The glyph of byte 13 is refused too: that byte ends a line of help.
HelpCp437Line HelpLineToCp437(std::string_view utf8);

} // namespace kestrel
