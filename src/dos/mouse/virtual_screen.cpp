/*
 * Turns the console's pointer place into INT 33h virtual coordinates: text modes scale the
 * terminal cell, and mode 13h uses the picture pixel when one is known.
 */
#include "dos/mouse/virtual_screen.hpp"

#include "dos/bios/graphics_screen.hpp"

namespace kestrel::dos::mouse {

namespace {

VirtualPoint TextCellToVirtual(TerminalCell cell) { return {cell.column * kTextCellWidth, cell.row * kTextCellHeight}; }

} // namespace

VirtualPoint PointerToVirtual(uint8_t videoMode, const PointerPlace& place) {
    return video_mode::IsText(videoMode) ? TextCellToVirtual(place.cell) : GraphicsPointerToVirtual(videoMode, place);
}

TerminalCell TextCellAt(VirtualPoint point) { return {point.x / kTextCellWidth, point.y / kTextCellHeight}; }

VirtualPoint GraphicsPointerToVirtual(uint8_t videoMode, const PointerPlace& place) {
    // 640 / 320 gives 2, so picture pixel 100 becomes x = 200; y stays as it is because both
    // heights are 200.
    constexpr int kMode13hPixelWidth = kVirtualWidth / 320;
    // Negative picture coordinates mean no picture lies under the pointer, so the cell conversion
    // is used instead.
    if (videoMode == video_mode::kVga256 && place.pictureX >= 0 && place.pictureY >= 0) {
        return {place.pictureX * kMode13hPixelWidth, place.pictureY};
    }
    return TextCellToVirtual(place.cell);
}

} // namespace kestrel::dos::mouse
