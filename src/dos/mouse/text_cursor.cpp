/*
 * Draws the pointer's text cell into a screen picture by applying the cursor masks to its
 * character and attribute bytes, leaving the picture untouched when the cell lies off the page.
 */
#include "dos/mouse/text_cursor.hpp"

#include "dos/console/host_console.hpp"

namespace kestrel::dos {

void MouseTextCursor::DrawOn(ScreenImage& image) const {
    if (cell.row >= TextScreen::kRows || cell.column >= TextScreen::kColumns) {
        return;
    }
    const std::size_t at = (std::size_t{cell.row} * TextScreen::kColumns + cell.column) * 2;
    // The low byte is the character and the high byte the attribute, so the masks act on both at
    // once.
    const uint16_t shown = static_cast<uint16_t>(image.cells[at] | (image.cells[at + 1] << 8));
    const uint16_t drawn = static_cast<uint16_t>((shown & screenMask) ^ cursorMask);
    image.cells[at] = static_cast<uint8_t>(drawn);
    image.cells[at + 1] = static_cast<uint8_t>(drawn >> 8);
}

} // namespace kestrel::dos
