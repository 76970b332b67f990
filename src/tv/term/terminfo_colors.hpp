#pragma once
// The terminfo database's answer to "how many colours": kept apart because
// <term.h> defines macros with common names (lines, columns, buttons).

#include <string>

namespace tv {

// The "colors" capability of a terminal type; -1 when the type is unknown or
// does not say.
int TerminfoColors(const std::string& term, int fd);

} // namespace tv
