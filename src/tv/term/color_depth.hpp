#pragma once
// Which colours the terminal can show, from what it tells about itself.

#include <string>

#include "tv/devices.hpp"

namespace tv {

struct TerminalTraits {
    std::string term;       // $TERM
    std::string colorTerm;  // $COLORTERM
    bool noColor = false;   // $NO_COLOR set and not empty
    int terminfoColors = -1;  // terminfo "colors" of $TERM; -1 when unknown
};

ColorDepth ChooseColorDepth(const TerminalTraits& traits);
// The traits of the terminal this process runs in.
TerminalTraits ReadTerminalTraits(int fd);

} // namespace tv
