#pragma once
// The screen as a grid of cells, each a code-page-437 character byte and a PC
// text attribute (background << 4 | foreground, bit 7 blink). Every view draws
// here; only a display device turns the grid into terminal output.

#include <cstdint>

#include "term/cell.hpp"
#include "tv/geometry.hpp"

namespace tv {

// The terminal library's cell, so that its renderer draws the grid as it is.
using TScreenCell = term::Cell;

class TScreenBuffer : public term::CellGrid {
public:
    using CellGrid::CellGrid;

    TPoint size() const { return {Width(), Height()}; }
};

// Where the hardware cursor is and how it looks.
struct TCursorState {
    TPoint where;
    bool visible = false;
    bool insertShape = false; // block cursor (overwrite mode) when true
};

// The cursor as the terminal library draws it: blinking, as on a PC.
inline term::Cursor TerminalCursor(const TCursorState& cursor) {
    return {{cursor.where.x, cursor.where.y}, cursor.visible, cursor.insertShape};
}

} // namespace tv
