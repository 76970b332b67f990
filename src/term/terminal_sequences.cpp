/*
 * Builds the escape sequences that take numbers, as strings: the CSI introducer, the numbers in
 * decimal and a final byte.
 */
#include "term/terminal_sequences.hpp"

namespace term {

std::string MoveCursor(int row, int column) {
    // CUP counts from 1, so the cell (0, 0) becomes "\x1b[1;1H".
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// A blinking block gives 1, a steady block 2, a blinking underline 3 and a steady underline 4.
int CursorStyle(const Cursor& cursor) { return (cursor.block ? 1 : 3) + (cursor.steady ? 1 : 0); }

std::string CursorStyleSequence(int style) { return "\x1b[" + std::to_string(style) + " q"; }

std::string ResizeWindow(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(columns) + 't';
}

std::string Sgr(std::initializer_list<int> parameters) {
    std::string out = "\x1b[";
    for (int parameter : parameters) {
        // The string starts with two characters, so a separator goes in only after the first
        // parameter; an empty list gives "\x1b[m".
        if (out.size() > 2) out += ';';
        out += std::to_string(parameter);
    }
    out += 'm';
    return out;
}

} // namespace term
