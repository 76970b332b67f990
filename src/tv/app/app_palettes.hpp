#pragma once
// The application's standard palettes: colour, black-and-white and
// monochrome, each 127 entries (1 background, 2-7 menus and status line,
// 8-15/16-23/24-31 blue/cyan/grey windows, 32-63 dialogs, 64-127 dialogs on
// blue and cyan). Applications may append entries of their own.

#include <string_view>

namespace tv {

enum : int { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };

std::string_view CAppColor();
std::string_view CAppBlackWhite();
std::string_view CAppMonochrome();
std::string_view AppPaletteEntries(int appPalette);

} // namespace tv
