#pragma once
// Quoting for POSIX shell scripts.

#include <string>
#include <string_view>

namespace kestrel {

// The text as one shell word that stands for exactly these bytes: inside
// single quotes nothing is special (blanks, "$", backquotes, ";", newlines),
// and a single quote itself is written as '\''.
std::string ShellQuoted(std::string_view text);

} // namespace kestrel
