#pragma once
// The terminfo database's answer to "how many colours": kept apart because
// <term.h> defines macros with common names (lines, columns, buttons) and a
// struct named term, which would clash with this library's namespace; so
// this one function lives in a namespace of its own.

#include <string>

namespace terminfo {

// The "colors" capability of a terminal type; -1 when the type is unknown or
// does not say.
int Colors(const std::string& type, int fd);

} // namespace terminfo
