#include "dos/mouse/virtual_screen.hpp"

namespace kestrel::dos::mouse {

namespace {

VirtualPoint TextCellToVirtual(TerminalCell cell) { return {cell.column * kTextCellWidth, cell.row * kTextCellHeight}; }

} // namespace

bool IsTextMode(uint8_t videoMode) {
    const uint8_t mode = videoMode & 0x7F; // bit 7 asks the BIOS to keep the screen
    return mode <= 0x03 || mode == 0x07;
}

VirtualPoint PointerToVirtual(uint8_t videoMode, const PointerPlace& place) {
    return IsTextMode(videoMode) ? TextCellToVirtual(place.cell) : GraphicsPointerToVirtual(videoMode, place);
}

TerminalCell TextCellAt(VirtualPoint point) { return {point.x / kTextCellWidth, point.y / kTextCellHeight}; }

VirtualPoint GraphicsPointerToVirtual(uint8_t videoMode, const PointerPlace& place) {
    constexpr uint8_t kMode13h = 0x13;
    constexpr int kMode13hPixelWidth = kVirtualWidth / 320;
    if ((videoMode & 0x7F) == kMode13h && place.pictureX >= 0 && place.pictureY >= 0) {
        return {place.pictureX * kMode13hPixelWidth, place.pictureY};
    }
    return TextCellToVirtual(place.cell);
}

} // namespace kestrel::dos::mouse
