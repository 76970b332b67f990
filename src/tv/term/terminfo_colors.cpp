/*
 * Asks terminfo for a terminal type's colour count, freeing the loaded entry before returning.
 */
#include "tv/term/terminfo_colors.hpp"

#include <curses.h>
#include <term.h>

namespace tv {

int TerminfoColors(const std::string& term, int fd) {
    int error = 0;
    if (setupterm(term.c_str(), fd, &error) != OK) return -1;
    const int colors = tigetnum("colors");
    del_curterm(cur_term);
    return colors < 0 ? -1 : colors;
}

} // namespace tv
