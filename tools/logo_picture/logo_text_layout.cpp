/*
 * Places each letter's glyph cells in picture coordinates, as one outline per non-empty cell,
 * slanted about one line under the whole word. Letters sit left to right from the origin, each
 * advancing by its glyph's width in cells plus the gap, and every letter's rows start at the
 * origin's y.
 */
#include "logo_text_layout.hpp"

#include <algorithm>

namespace kestrel {

namespace {

// The cell's corners in glyph units (0..1 across, 0..1 down) that its filled
// part has, clockwise on screen.
std::vector<LogoPoint> CellCorners(LogoCell cell) {
    constexpr LogoPoint topLeft{0, 0}, topRight{1, 0}, bottomRight{1, 1}, bottomLeft{0, 1};
    switch (cell) {
    case LogoCell::Empty: return {};
    case LogoCell::Full: return {topLeft, topRight, bottomRight, bottomLeft};
    // A half cell keeps the triangle named by its right-angle corner: L drops the top-right
    // corner, so its diagonal runs from top left to bottom right.
    case LogoCell::LowerLeft: return {topLeft, bottomRight, bottomLeft};
    case LogoCell::LowerRight: return {topRight, bottomRight, bottomLeft};
    case LogoCell::UpperLeft: return {topLeft, topRight, bottomLeft};
    case LogoCell::UpperRight: return {topLeft, topRight, bottomRight};
    }
    return {};
}

// The word's height in rows is that of its tallest glyph; letters without a glyph count for
// nothing.
int TextRows(const LogoText& text, const LogoFont& font) {
    int rows = 0;
    for (char c : text.word)
        if (auto glyph = font.find(c); glyph != font.end())
            rows = std::max(rows, static_cast<int>(glyph->second.rows.size()));
    return rows;
}

} // namespace

std::vector<LogoLetterLayout> LayOutLogoText(const LogoText& text, const LogoFont& font) {
    // The slant leans every letter about the word's bottom, so that the
    // letters of different heights stand on one line.
    const double bottom = text.origin.y + TextRows(text, font) * text.cell.y;
    // With slant 0.25, 3 rows of 10 pixels and origin y 20, bottom is 50: a point at y 20 moves
    // right by 7.5 and one at y 50 stays put.
    const auto place = [&](double x, double y) { return LogoPoint{x + text.slant * (bottom - y), y}; };

    std::vector<LogoLetterLayout> letters;
    double left = text.origin.x;
    for (char c : text.word) {
        const auto glyph = font.find(c);
        if (glyph == font.end()) continue;
        LogoLetterLayout letter{c, {}, {}};
        const auto& rows = glyph->second.rows;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t column = 0; column < rows[row].size(); ++column) {
                const double x = left + static_cast<double>(column) * text.cell.x;
                const double y = text.origin.y + static_cast<double>(row) * text.cell.y;
                LogoOutline outline;
                for (const LogoPoint corner : CellCorners(rows[row][column]))
                    outline.push_back(place(x + corner.x * text.cell.x, y + corner.y * text.cell.y));
                if (outline.empty()) continue;
                if (rows[row][column] == LogoCell::Full)
                    letter.fullCellCentres.push_back(place(x + text.cell.x / 2, y + text.cell.y / 2));
                letter.cells.push_back(std::move(outline));
            }
        }
        letters.push_back(std::move(letter));
        // The advance leaves the slant out, and a letter without a glyph adds nothing, not even a
        // gap.
        left += glyph->second.columns * text.cell.x + text.gap;
    }
    return letters;
}

} // namespace kestrel
