/*
 * Turns the machine's text screen bytes into framework cells and draws one row of a view over
 * them.
 */
#include "debug/views/frame_cells.hpp"

#include <algorithm>

namespace kestrel {

tv::TScreenCell FrameCell(const ScreenFrame& frame, int column, int row) {
    // Two bytes per cell, row by row, the character before its attribute: cell (column, row)
    // starts at byte 2 × (row × kColumns + column).
    const size_t at = 2 * (static_cast<size_t>(row) * ScreenFrame::kColumns + static_cast<size_t>(column));
    const uint8_t attr = frame.cells[at + 1];
    // Only in the blink mode is bit 7 cleared; otherwise the attribute is passed as it is.
    return {frame.cells[at], frame.blink ? static_cast<uint8_t>(attr & 0x7F) : attr};
}

tv::TDrawBuffer FrameViewRow(const ScreenFrame& frame, tv::TPoint origin, tv::TPoint size, int y) {
    tv::TDrawBuffer b;
    // The row starts blank, so cells outside the frame, and every cell of a graphics screen, stay
    // blank.
    b.MoveChar(0, ' ', kBlankCell.attr, size.x);
    const int row = origin.y + y;
    if (!frame.graphics && row >= 0 && row < ScreenFrame::kRows) {
        for (int x = 0; x < size.x; ++x) {
            const int column = origin.x + x;
            if (column >= 0 && column < ScreenFrame::kColumns) b[x] = FrameCell(frame, column, row);
        }
    }
    // The note is centred on the middle row, and starts at column 0 when the view is narrower than
    // it.
    if (frame.graphics && y == size.y / 2)
        b.MoveStr(std::max(0, (size.x - static_cast<int>(kGraphicsNote.size())) / 2), kGraphicsNote, kBlankCell.attr);
    return b;
}

} // namespace kestrel
