#pragma once
// What the terminfo database says of a terminal type: kept apart because
// <term.h> defines macros with common names (lines, columns, buttons) and a
// struct named term, which would clash with this library's namespace; so
// this lives in a namespace of its own.

#include <string>

namespace terminfo {

struct Capabilities {
    int colors = -1;             // "colors"; -1 when the type is unknown or does not say
    bool backColorErase = false; // "bce": erased cells take the pen's background
};

// The capabilities of a terminal type; the defaults when it is unknown.
Capabilities Query(const std::string& type, int fd);

} // namespace terminfo
