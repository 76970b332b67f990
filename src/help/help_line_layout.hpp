#pragma once
// Where one line of a help paragraph ends at a width: the rule every help
// view lays text out by.

#include <cstddef>
#include <string_view>

namespace kestrel {

// The bytes, from offset (inside text), that the line starting there takes,
// its closing CR included; at least 1. A wrapping paragraph breaks after the
// last blank (space, CR or LF) that fits the width, or after the first blank
// beyond it when a word is wider than the width. A width below 1 counts as 1.
std::size_t HelpLineSpan(std::string_view text, std::size_t offset, bool wrap, int width);

// The characters the line of that span shows: without its closing CR, and at
// most kHelpMaxLineLength of them.
std::string_view HelpLineShown(std::string_view text, std::size_t offset, std::size_t span);

} // namespace kestrel
