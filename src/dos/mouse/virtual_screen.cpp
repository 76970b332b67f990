#include "dos/mouse/virtual_screen.hpp"

namespace kestrel::dos::mouse {

namespace {

VirtualPoint TextCellToVirtual(TerminalCell cell) { return {cell.column * kTextCellWidth, cell.row * kTextCellHeight}; }

} // namespace

bool IsTextMode(uint8_t videoMode) {
    const uint8_t mode = videoMode & 0x7F; // bit 7 asks the BIOS to keep the screen
    return mode <= 0x03 || mode == 0x07;
}

VirtualPoint PointerToVirtual(uint8_t videoMode, TerminalCell cell) {
    return IsTextMode(videoMode) ? TextCellToVirtual(cell) : GraphicsPointerToVirtual(videoMode, cell);
}

TerminalCell TextCellAt(VirtualPoint point) { return {point.x / kTextCellWidth, point.y / kTextCellHeight}; }

VirtualPoint GraphicsPointerToVirtual(uint8_t videoMode, TerminalCell cell) {
    static_cast<void>(videoMode);
    return TextCellToVirtual(cell);
}

} // namespace kestrel::dos::mouse
