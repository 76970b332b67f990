#include "shell/app_palette.hpp"

#include "tv/app/app_palettes.hpp"

namespace kestrel {

std::string ApplicationPalette(int appPalette) {
    std::string entries(tv::AppPaletteEntries(appPalette));
    entries += appPalette == tv::apColor ? std::string("\x37\x3F\x3A\x13\x13\x30\x3E\x1E", 8)
                                         : std::string("\x07\x0F\x07\x70\x70\x07\x0F\x70", 8);
    // The debugger's lines in a source window: where the program stopped,
    // and a breakpoint.
    entries += appPalette == tv::apColor ? std::string("\x3F\x4F", 2) : std::string("\x70\x0F", 2);
    return entries;
}

} // namespace kestrel
