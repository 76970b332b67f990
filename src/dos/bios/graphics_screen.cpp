#include "dos/bios/graphics_screen.hpp"

#include <algorithm>

namespace kestrel::dos {

namespace {

// Text columns the BIOS reports for a graphics mode (its character cells of 8 pixels).
uint16_t ColumnsOf(uint8_t mode) {
    switch (mode) {
    case 0x04:
    case 0x05:
    case 0x0D:
    case video_mode::kVga256: return 40;
    default: return 80;
    }
}

// Text rows less one: 480-line modes have 30 rows, the rest 25.
uint8_t LastRowOf(uint8_t mode) { return mode == 0x11 || mode == 0x12 ? 29 : 24; }

} // namespace

void GraphicsScreen::SetMode(uint8_t mode, bool clear) {
    bda_.SetByte(bda::kVideoMode, mode);
    bda_.SetWord(bda::kColumns, ColumnsOf(mode));
    bda_.SetByte(bda::kRowsMinusOne, LastRowOf(mode));
    bda_.SetByte(bda::kActivePage, 0);
    bda_.SetWord(bda::kPageOffset, 0);
    if (mode != video_mode::kVga256) {
        return;
    }
    bda_.SetWord(bda::kPageSize, 0); // the BIOS reports 64000 bytes in a word that says 0 here
    dac_.LoadDefaultPalette();
    if (clear) {
        std::fill_n(memory_.Data() + kAddress, kBytes, uint8_t{0});
    }
}

void GraphicsScreen::WritePixel(uint16_t x, uint16_t y, uint8_t color) {
    if (!InVga256() || !Inside(x, y)) {
        return;
    }
    // Every bit of AL is colour here: the VGA BIOS XORs with bit 7 only in
    // modes of 16 colours or fewer, where that bit is free.
    memory_.Write8(kAddress + uint32_t{y} * kWidth + x, color);
}

uint8_t GraphicsScreen::ReadPixel(uint16_t x, uint16_t y) const {
    if (!InVga256() || !Inside(x, y)) {
        return 0;
    }
    return memory_.Read8(kAddress + uint32_t{y} * kWidth + x);
}

} // namespace kestrel::dos
