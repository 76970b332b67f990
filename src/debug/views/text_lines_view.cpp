/*
 * Draws a list of text lines, one per row, in the palette's first colour. SetLines replaces the
 * list and redraws at once.
 */
#include "debug/views/text_lines_view.hpp"

namespace kestrel {

TTextLinesView::TTextLinesView(const tv::TRect& bounds) : tv::TView(bounds) {
    // Follows its owner's right and bottom edges, so resizing the window resizes the view.
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

tv::TPalette TTextLinesView::GetPalette() const { return tv::TPalette("\x06"); }

void TTextLinesView::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    DrawView();
}

void TTextLinesView::Draw() {
    const auto color = static_cast<uint8_t>(GetColor(1));
    for (int y = 0; y < Size.y; ++y) {
        tv::TDrawBuffer b;
        // Each row is blanked to the full width first, so a short or missing line leaves no old
        // text behind.
        b.MoveChar(0, ' ', color, Size.x);
        if (static_cast<size_t>(y) < lines_.size()) b.MoveStr(0, lines_[static_cast<size_t>(y)], color);
        WriteLine(0, y, Size.x, 1, b);
    }
}

} // namespace kestrel
