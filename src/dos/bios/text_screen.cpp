/*
 * Scrolls, fills and teletype output are built on single-cell Put, CopyRow and ClearRow. Every
 * cursor read and write goes through the BIOS data area, so changes a program makes there directly
 * are seen at the next call.
 */
#include "dos/bios/text_screen.hpp"

#include <algorithm>

namespace kestrel::dos {

void TextScreen::SetMode(uint8_t mode, bool clear) {
    bda_.SetByte(bda::kVideoMode, mode);
    bda_.SetWord(bda::kColumns, kColumns);
    bda_.SetWord(bda::kPageSize, kPageBytes);
    bda_.SetByte(bda::kRowsMinusOne, kRows - 1);
    bda_.SetByte(bda::kActivePage, 0);
    bda_.SetWord(bda::kPageOffset, 0);
    for (uint8_t page = 0; page < kPages; ++page) {
        SetCursor(page, {});
    }
    SetCursorShape(6, 7);
    if (clear) {
        // Fills all eight pages, 8 x 1000h = 8000h bytes, with spaces in the default attribute.
        for (uint32_t offset = 0; offset < uint32_t{kPageBytes} * kPages; offset += 2) {
            memory_.Write8(kSegment, static_cast<uint16_t>(offset), ' ');
            memory_.Write8(kSegment, static_cast<uint16_t>(offset + 1), kDefaultAttribute);
        }
    }
}

void TextScreen::SetActivePage(uint8_t page) {
    // kPages is a power of two, so the mask keeps pages 0..7; page 3 starts at offset 3000h.
    page &= kPages - 1;
    bda_.SetByte(bda::kActivePage, page);
    bda_.SetWord(bda::kPageOffset, static_cast<uint16_t>(page * kPageBytes));
}

CursorPosition TextScreen::Cursor(uint8_t page) const {
    // Each page has two bytes in the data area: column first, then row.
    const uint16_t offset = static_cast<uint16_t>(bda::kCursorPositions + (page & (kPages - 1)) * 2);
    return {bda_.Byte(static_cast<uint16_t>(offset + 1)), bda_.Byte(offset)};
}

void TextScreen::SetCursor(uint8_t page, CursorPosition position) {
    const uint16_t offset = static_cast<uint16_t>(bda::kCursorPositions + (page & (kPages - 1)) * 2);
    bda_.SetByte(offset, position.column);
    bda_.SetByte(static_cast<uint16_t>(offset + 1), position.row);
}

void TextScreen::SetCursorShape(uint8_t start, uint8_t end) {
    bda_.SetWord(bda::kCursorShape, static_cast<uint16_t>((start << 8) | end));
}

uint8_t TextScreen::Character(uint8_t page, uint8_t row, uint8_t column) const {
    return memory_.Read8(kSegment, CellOffset(page, row, column));
}

uint8_t TextScreen::Attribute(uint8_t page, uint8_t row, uint8_t column) const {
    return memory_.Read8(kSegment, static_cast<uint16_t>(CellOffset(page, row, column) + 1));
}

void TextScreen::Put(uint8_t page, uint8_t row, uint8_t column, uint8_t character, std::optional<uint8_t> attribute) {
    const uint16_t offset = CellOffset(page, row, column);
    memory_.Write8(kSegment, offset, character);
    if (attribute) {
        memory_.Write8(kSegment, static_cast<uint16_t>(offset + 1), *attribute);
    }
}

void TextScreen::WriteRepeated(uint8_t page, uint8_t character, std::optional<uint8_t> attribute, uint16_t count) {
    const CursorPosition cursor = Cursor(page);
    // An off-screen cursor is clamped, and cells then run left to right across rows.
    unsigned cell =
        std::min<unsigned>(cursor.row, kRows - 1) * kColumns + std::min<unsigned>(cursor.column, kColumns - 1);
    // Writing stops at the last cell of the page: from row 24, column 78, a count of 5 writes only
    // two cells.
    for (; count > 0 && cell < unsigned{kRows} * kColumns; --count, ++cell) {
        Put(page, static_cast<uint8_t>(cell / kColumns), static_cast<uint8_t>(cell % kColumns), character, attribute);
    }
}

void TextScreen::CopyRow(uint8_t page, uint8_t from, uint8_t to, uint8_t left, uint8_t right) {
    // right is inclusive; ScrollUp and ScrollDown call this only after clipping it to 79.
    for (uint8_t column = left; column <= right; ++column) {
        Put(page, to, column, Character(page, from, column), Attribute(page, from, column));
    }
}

void TextScreen::ClearRow(uint8_t page, uint8_t row, uint8_t left, uint8_t right, uint8_t attribute) {
    for (uint8_t column = left; column <= right; ++column) {
        Put(page, row, column, ' ', attribute);
    }
}

namespace {

// Clips a window to the screen; false when nothing is left.
bool ClipWindow(CursorPosition& topLeft, CursorPosition& bottomRight) {
    // Only the bottom-right corner is clamped, so a top-left past it leaves nothing.
    bottomRight.row = std::min<uint8_t>(bottomRight.row, TextScreen::kRows - 1);
    bottomRight.column = std::min<uint8_t>(bottomRight.column, TextScreen::kColumns - 1);
    return topLeft.row <= bottomRight.row && topLeft.column <= bottomRight.column;
}

} // namespace

void TextScreen::ScrollUp(uint8_t page, uint8_t lines, CursorPosition topLeft, CursorPosition bottomRight,
                          uint8_t attribute) {
    if (!ClipWindow(topLeft, bottomRight)) {
        return;
    }
    const unsigned height = bottomRight.row - topLeft.row + 1u;
    // A count of zero, or more lines than the window has, clears the whole window.
    if (lines == 0 || lines > height) {
        lines = static_cast<uint8_t>(height);
    }
    // Copying top down reads each source row before it is overwritten: for rows 5..9 and 2 lines,
    // rows 7, 8 and 9 move to 5, 6 and 7, then rows 8 and 9 are cleared.
    for (unsigned row = topLeft.row; row + lines <= bottomRight.row; ++row) {
        CopyRow(page, static_cast<uint8_t>(row + lines), static_cast<uint8_t>(row), topLeft.column, bottomRight.column);
    }
    for (unsigned row = bottomRight.row + 1u - lines; row <= bottomRight.row; ++row) {
        ClearRow(page, static_cast<uint8_t>(row), topLeft.column, bottomRight.column, attribute);
    }
}

void TextScreen::ScrollDown(uint8_t page, uint8_t lines, CursorPosition topLeft, CursorPosition bottomRight,
                            uint8_t attribute) {
    if (!ClipWindow(topLeft, bottomRight)) {
        return;
    }
    const unsigned height = bottomRight.row - topLeft.row + 1u;
    if (lines == 0 || lines > height) {
        lines = static_cast<uint8_t>(height);
    }
    // Here the copy runs bottom up for the same reason, and a signed row keeps row - lines from
    // wrapping below zero.
    for (int row = bottomRight.row; row - lines >= topLeft.row; --row) {
        CopyRow(page, static_cast<uint8_t>(row - lines), static_cast<uint8_t>(row), topLeft.column, bottomRight.column);
    }
    for (unsigned row = topLeft.row; row < topLeft.row + lines; ++row) {
        ClearRow(page, static_cast<uint8_t>(row), topLeft.column, bottomRight.column, attribute);
    }
}

bool TextScreen::Teletype(uint8_t page, uint8_t character, std::optional<uint8_t> attribute) {
    CursorPosition cursor = Cursor(page);
    // A cursor left off the screen is pulled back to the nearest cell before use.
    cursor.row = std::min<uint8_t>(cursor.row, kRows - 1);
    cursor.column = std::min<uint8_t>(cursor.column, kColumns - 1);
    bool bell = false;
    switch (character) {
    case 0x07: bell = true; break;
    // Backspace only moves left and stops at column 0; nothing is erased.
    case 0x08:
        if (cursor.column > 0) {
            --cursor.column;
        }
        break;
    // Line feed keeps the column; only CR returns it to 0.
    case 0x0A: ++cursor.row; break;
    case 0x0D: cursor.column = 0; break;
    default:
        Put(page, cursor.row, cursor.column, character, attribute);
        if (++cursor.column == kColumns) {
            cursor.column = 0;
            ++cursor.row;
        }
        break;
    }
    // Only LF or a wrap past the last column reaches row 25; the whole page then scrolls up one
    // row and the cursor stays on row 24.
    if (cursor.row == kRows) {
        // New lines take the attribute of the cell the cursor was on.
        const uint8_t fill = Attribute(page, kRows - 1, cursor.column);
        ScrollUp(page, 1, {0, 0}, {kRows - 1, kColumns - 1}, fill);
        cursor.row = kRows - 1;
    }
    SetCursor(page, cursor);
    return bell;
}

} // namespace kestrel::dos
