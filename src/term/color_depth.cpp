/*
 * Picks how many colours to use from the terminal's name, $COLORTERM, $NO_COLOR and the terminfo
 * colour count. ReadTerminalTraits gathers these from the environment and terminfo.
 * ChooseColorDepth then tests them in a fixed order, going from no colour at all up to 24-bit, and
 * returns the first depth that matches.
 */
#include "term/color_depth.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#include "term/terminfo_query.hpp"

namespace term {
namespace {

constexpr int kDirectColors = 1 << 24;

// An unset variable and one set to nothing both give the empty string, so NO_COLOR with no value
// counts as not set.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Terminal families that show at least eight colours, for when terminfo has
// no entry for the exact name.
bool IsColorFamily(std::string_view term) {
    constexpr std::array<std::string_view, 12> kFamilies = {"xterm", "screen",  "tmux",      "rxvt",  "linux", "vte",
                                                            "gnome", "konsole", "alacritty", "kitty", "foot",  "st-"};
    for (auto family : kFamilies)
        if (StartsWith(term, family)) return true;
    return false;
}

} // namespace

bool AnnouncesTrueColor(std::string_view colorTerm) { return colorTerm == "truecolor" || colorTerm == "24bit"; }

ColorDepth ChooseColorDepth(const TerminalTraits& traits) {
    const std::string_view term = traits.term;
    // A monochrome name wins over every test below, $NO_COLOR and $COLORTERM included:
    // TERM=xterm-mono with COLORTERM=truecolor still gives Monochrome.
    if (term.empty() || term == "dumb" || EndsWith(term, "-mono") || EndsWith(term, "-m"))
        return ColorDepth::Monochrome;
    // The user asked for no colour: shades of grey keep the screen readable.
    if (traits.noColor) return ColorDepth::BlackWhite;
    if (AnnouncesTrueColor(traits.colorTerm) || traits.terminfoColors >= kDirectColors) return ColorDepth::TrueColor;
    if (term.find("256color") != std::string_view::npos || traits.terminfoColors >= 256) return ColorDepth::Color256;
    if (traits.terminfoColors >= 8) return ColorDepth::Color16;
    // The family list is used only when terminfo gave no count: xterm-kitty with no entry gives
    // Color16, but an entry reporting 2 colours falls through to Monochrome.
    if (traits.terminfoColors < 0 && IsColorFamily(term)) return ColorDepth::Color16;
    return ColorDepth::Monochrome;
}

TerminalTraits ReadTerminalTraits(int fd) {
    TerminalTraits traits;
    traits.term = Environment("TERM");
    traits.colorTerm = Environment("COLORTERM");
    traits.noColor = !Environment("NO_COLOR").empty();
    // Without $TERM terminfo is not asked, and terminfoColors stays -1.
    if (!traits.term.empty()) {
        const terminfo::Capabilities capabilities = terminfo::Query(traits.term, fd);
        traits.terminfoColors = capabilities.colors;
        traits.backColorErase = capabilities.backColorErase;
    }
    return traits;
}

} // namespace term
