/*
 * Keeps every register's three 6-bit levels packed in one array, three bytes per register in red,
 * green, blue order, and builds the port protocol on top of it. A port write lands in a staging
 * buffer and reaches the array through Set only once all three levels are in. A port read takes
 * bytes straight from the array. Both indexes step to the next register after the third level.
 */
#include "dos/hardware/vga_dac.hpp"

#include "dos/hardware/vga_default_palette.hpp"

namespace kestrel::dos {

void VgaDac::LoadDefaultPalette() {
    for (std::size_t i = 0; i < kRegisters; ++i) {
        Set(static_cast<uint8_t>(i), DefaultVgaColor(static_cast<uint8_t>(i)));
    }
}

DacColor VgaDac::Get(uint8_t index) const {
    const std::size_t at = std::size_t{index} * 3;
    return {levels_[at], levels_[at + 1], levels_[at + 2]};
}

void VgaDac::Set(uint8_t index, DacColor color) {
    const std::size_t at = std::size_t{index} * 3;
    // Only the low six bits are kept, so a level of 0xFF is stored as 0x3F.
    levels_[at] = color.red & 0x3F;
    levels_[at + 1] = color.green & 0x3F;
    levels_[at + 2] = color.blue & 0x3F;
}

void VgaDac::SetWriteIndex(uint8_t index) {
    writeIndex_ = index;
    writeComponent_ = 0;
    // Moving either index switches the mode that State reports.
    readMode_ = false;
}

void VgaDac::SetReadIndex(uint8_t index) {
    readIndex_ = index;
    readComponent_ = 0;
    readMode_ = true;
}

void VgaDac::WriteData(uint8_t value) {
    pending_[writeComponent_] = value & 0x3F;
    if (++writeComponent_ == 3) {
        Set(writeIndex_, {pending_[0], pending_[1], pending_[2]});
        writeComponent_ = 0;
        ++writeIndex_; // wraps from 255 to 0, as on the card
    }
}

uint8_t VgaDac::ReadData() {
    // The offset stays inside the array: at most 255 * 3 + 2 = 767 of 768 bytes.
    const uint8_t value = levels_[std::size_t{readIndex_} * 3 + readComponent_];
    if (++readComponent_ == 3) {
        readComponent_ = 0;
        ++readIndex_;
    }
    return value;
}

} // namespace kestrel::dos
