/*
 * Reads the size with TIOCGWINSZ; a zero width or height counts as unknown. The result lists the
 * width first.
 */
#include "term/window_size.hpp"

#include <sys/ioctl.h>

namespace term {

std::optional<TerminalExtent> WindowSize(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
    return TerminalExtent{size.ws_col, size.ws_row};
}

} // namespace term
