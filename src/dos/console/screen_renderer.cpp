/*
 * Copies the visible part of the text page into a cell grid sized to the smaller of the terminal
 * and the page. The terminal renderer then appends the changes to out. Render records that it drew
 * and where the cursor was, and Leave uses that to reset the pen and cursor shape.
 */
#include "dos/console/screen_renderer.hpp"

#include <algorithm>

#include "term/terminal_sequences.hpp"

namespace kestrel::dos {

void ScreenRenderer::Render(const ScreenImage& image, TerminalSize size, std::string& out) {
    const int rows = std::min<int>(size.rows, TextScreen::kRows);
    const int columns = std::min<int>(size.columns, TextScreen::kColumns);
    if (grid_.Width() != columns || grid_.Height() != rows) {
        grid_.Resize(columns, rows);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Cells are read at their page offsets whatever the terminal's width: row 1, column 3
            // reads bytes 166 and 167.
            const std::size_t cell = static_cast<std::size_t>(row * TextScreen::kColumns + column) * 2;
            grid_.At(column, row) = {image.cells[cell], image.cells[cell + 1]};
        }
    }
    renderer_.SetBlink(image.blink);
    // A row shifted on a terminal wider than the page would push cells past its edge.
    renderer_.AllowRowShifts(columns == size.columns);
    // A cursor of more than half the cell's height is a block.
    const bool block = image.cursorEnd > image.cursorStart && image.cursorEnd - image.cursorStart >= 3;
    // With the default shape 6..7 the difference is 1, so the cursor is drawn as a line; 0..7
    // gives 7, a block.
    const term::Cursor cursor{{image.cursor.column, image.cursor.row}, image.cursorVisible, block, true};
    renderer_.Render(grid_, cursor, out);
    drawn_ = true;
    lastCursor_ = image.cursor;
}

void ScreenRenderer::Leave(TerminalSize size, std::string& out) const {
    if (!drawn_) {
        return;
    }
    out += term::kResetPen;
    out += term::kDefaultCursorShape;
    out += term::kShowCursor;
    // The cursor is clamped to the last row and column drawn, so it lands on screen even when the
    // terminal is smaller than the page.
    const int row = std::min<int>(lastCursor_.row, std::min<int>(size.rows, TextScreen::kRows) - 1);
    const int column = std::min<int>(lastCursor_.column, std::min<int>(size.columns, TextScreen::kColumns) - 1);
    out += term::MoveCursor(row, column);
    if (lastCursor_.column != 0) {
        out += "\r\n";
    }
}

} // namespace kestrel::dos
