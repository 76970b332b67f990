#pragma once
// The terminal's size in cells, as the kernel knows it.

#include <optional>

#include "term/picture_layout.hpp"

namespace term {

// Empty when fd is no terminal or the terminal does not tell its size.
std::optional<TerminalExtent> WindowSize(int fd);

} // namespace term
