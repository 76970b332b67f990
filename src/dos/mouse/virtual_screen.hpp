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

// Where the pointer is as the console saw it: the terminal cell, and the
// pixel of the shown picture under it (x and y -1 when none is shown).
struct PointerPlace {
    TerminalCell cell;
    int pictureX = -1;
    int pictureY = -1;
};

// The virtual point the pointer is on, in any mode.
VirtualPoint PointerToVirtual(uint8_t videoMode, const PointerPlace& place);

// The text cell a virtual point falls in.
TerminalCell TextCellAt(VirtualPoint point);

// The graphics modes' share of PointerToVirtual. Mode 13h's picture is laid
// out by the console, which gives the pixel under the pointer; a pixel is
// two virtual pixels wide. The modes that are not drawn have no pixels under
// the pointer, so a cell counts as a text cell there.
VirtualPoint GraphicsPointerToVirtual(uint8_t videoMode, const PointerPlace& place);

} // namespace kestrel::dos::mouse
