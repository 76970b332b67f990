#pragma once
// Which colours the terminal can show, from what it tells about itself.

#include <string>
#include <string_view>

namespace term {

// What the terminal can show.
enum class ColorDepth { Monochrome, BlackWhite, Color16, Color256, TrueColor };

struct TerminalTraits {
    std::string term;            // $TERM
    std::string colorTerm;       // $COLORTERM
    bool noColor = false;        // $NO_COLOR set and not empty
    int terminfoColors = -1;     // terminfo "colors" of $TERM; -1 when unknown
    bool backColorErase = false; // terminfo "bce" of $TERM: erased cells take the pen's background
};

// Whether $COLORTERM announces 24-bit colour.
bool AnnouncesTrueColor(std::string_view colorTerm);

ColorDepth ChooseColorDepth(const TerminalTraits& traits);
// The traits of the terminal this process runs in.
TerminalTraits ReadTerminalTraits(int fd);

} // namespace term
