#pragma once
// Where the pointer is in the coordinates INT 33h gives programs. Every mode
// here has a virtual screen of 640x200: in the 80x25 text modes a cell is
// 8x8 virtual pixels, so cell (column, row) is x = column * 8, y = row * 8;
// in mode 13h (320x200) a pixel is two virtual pixels wide, x = pixel * 2.
// The terminal reports the pointer as one of its cells; the display mode
// decides what that cell covers, here and nowhere else.

#include <cstdint>

namespace kestrel::dos::mouse {

inline constexpr int kVirtualWidth = 640;
inline constexpr int kVirtualHeight = 200;
inline constexpr int kTextCellWidth = 8;
inline constexpr int kTextCellHeight = 8;

struct VirtualPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const VirtualPoint&, const VirtualPoint&) = default;
};

struct TerminalCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// Whether a BIOS video mode is a text mode (the text cursor is drawn only there).
bool IsTextMode(uint8_t videoMode);

// The virtual point of the terminal cell the pointer is on, in any mode.
VirtualPoint PointerToVirtual(uint8_t videoMode, TerminalCell cell);

// The text cell a virtual point falls in.
TerminalCell TextCellAt(VirtualPoint point);

// The graphics modes' share of PointerToVirtual. How a terminal cell covers
// the pixels of a graphics mode is the display's choice for that mode (how
// many pixels it draws in one cell); once the display draws a graphics mode,
// this maps the cell's top-left pixel to x = pixel * (640 / width) and
// y = pixel * (200 / height). Until then a cell counts as a text cell.
VirtualPoint GraphicsPointerToVirtual(uint8_t videoMode, TerminalCell cell);

} // namespace kestrel::dos::mouse
