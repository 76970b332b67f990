/*
 * Resets the first 256 bytes of the BIOS data area to zero, then writes the power-on values one
 * field at a time through SetByte and SetWord. Fields not listed here, such as shift flags, timer
 * ticks and cursor positions, therefore start at zero.
 */
#include "dos/bios/bios_data_area.hpp"

namespace kestrel::dos {

void BiosDataArea::Initialize() {
    for (uint16_t offset = 0; offset < 0x100; ++offset) {
        SetByte(offset, 0);
    }
    SetWord(bda::kEquipment, 0x0021); // a floppy drive, 80x25 colour display
    SetWord(bda::kMemoryKilobytes, 640);
    // Head equal to tail marks the type-ahead buffer empty. The buffer spans 1Eh to 3Eh, 32 bytes
    // or 16 two-byte codes.
    SetWord(bda::kKeyboardHead, bda::kKeyboardBufferStart);
    SetWord(bda::kKeyboardTail, bda::kKeyboardBufferStart);
    SetWord(bda::kKeyboardBufferStartPointer, bda::kKeyboardBufferStart);
    SetWord(bda::kKeyboardBufferEndPointer, bda::kKeyboardBufferEnd);
    SetByte(bda::kVideoMode, 0x03);
    SetWord(bda::kColumns, 80);
    // 4096 bytes a page holds 80x25 cells of character plus attribute, which is 4000 bytes.
    SetWord(bda::kPageSize, 0x1000);
    SetWord(bda::kPageOffset, 0);
    // Stored little-endian, so 07h lands at 60h as the end line and 06h at 61h as the start line.
    SetWord(bda::kCursorShape, 0x0607);
    SetByte(bda::kActivePage, 0);
    SetWord(bda::kCrtcPort, 0x03D4);
    SetByte(bda::kModeControl, 0x29);
    SetByte(bda::kPalette, 0x30);
    // 25 rows, kept as the count less one.
    SetByte(bda::kRowsMinusOne, 24);
    SetWord(bda::kCharacterHeight, 16);
    SetByte(bda::kVideoControl, 0x60);
    SetByte(bda::kVideoSwitches, 0x09);
    SetByte(bda::kVideoModeOptions, 0x11);
    SetByte(bda::kKeyboardStatus3, 0x10); // an enhanced keyboard
}

} // namespace kestrel::dos
