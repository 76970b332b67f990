/*
 * Loads the terminfo entry of a type, reads its "colors" number, then frees the entry, so no
 * curses terminal stays loaded.
 */
#include "term/terminfo_colors.hpp"

#include <curses.h>
#include <term.h>

namespace terminfo {

int Colors(const std::string& type, int fd) {
    int error = 0;
    if (setupterm(type.c_str(), fd, &error) != OK) return -1;
    const int colors = tigetnum("colors");
    del_curterm(cur_term);
    return colors < 0 ? -1 : colors;
}

} // namespace terminfo
