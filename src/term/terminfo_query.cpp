/*
 * Loads a type's terminfo entry, reads its colour count and bce flag, then frees it.
 */
#include "term/terminfo_query.hpp"

#include <curses.h>
#include <term.h>

namespace terminfo {

Capabilities Query(const std::string& type, int fd) {
    int error = 0;
    if (setupterm(type.c_str(), fd, &error) != OK) return {};
    Capabilities capabilities;
    const int colors = tigetnum("colors");
    capabilities.colors = colors < 0 ? -1 : colors;
    // tigetflag gives -1 for a name that is not a flag, so only positive results count.
    capabilities.backColorErase = tigetflag("bce") > 0;
    del_curterm(cur_term);
    return capabilities;
}

} // namespace terminfo
