#pragma once
// Where the cells of a word's letters fall in the picture: the outlines the
// renderer fills, and the centres of the full cells, which are surely inside
// a letter (the tests look there).

#include <vector>

#include "logo_description.hpp"

namespace kestrel {

struct LogoLetterLayout {
    char letter = 0;
    std::vector<LogoOutline> cells;
    std::vector<LogoPoint> fullCellCentres;
};

// Letters without a glyph are left out; the parser refuses them first.
std::vector<LogoLetterLayout> LayOutLogoText(const LogoText& text, const LogoFont& font);

} // namespace kestrel
