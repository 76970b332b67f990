#pragma once
// The BIOS data area at 0040:0000: the fields the machine keeps up to date
// and programs read directly.

#include <cstdint>

#include "dos/memory.hpp"

namespace kestrel::dos {

namespace bda {

inline constexpr uint16_t kSegment = 0x0040;

inline constexpr uint16_t kEquipment = 0x10;
inline constexpr uint16_t kMemoryKilobytes = 0x13;
inline constexpr uint16_t kShiftFlags = 0x17;
inline constexpr uint16_t kShiftFlags2 = 0x18;
inline constexpr uint16_t kKeyboardHead = 0x1A;
inline constexpr uint16_t kKeyboardTail = 0x1C;
inline constexpr uint16_t kKeyboardBufferStart = 0x1E;
inline constexpr uint16_t kKeyboardBufferEnd = 0x3E;
inline constexpr uint16_t kVideoMode = 0x49;
inline constexpr uint16_t kColumns = 0x4A;
inline constexpr uint16_t kPageSize = 0x4C;
inline constexpr uint16_t kPageOffset = 0x4E;
inline constexpr uint16_t kCursorPositions = 0x50; // eight pages, column then row
inline constexpr uint16_t kCursorShape = 0x60;     // end line, then start line
inline constexpr uint16_t kActivePage = 0x62;
inline constexpr uint16_t kCrtcPort = 0x63;
inline constexpr uint16_t kModeControl = 0x65;
inline constexpr uint16_t kPalette = 0x66;
inline constexpr uint16_t kTimerTicks = 0x6C;
inline constexpr uint16_t kMidnight = 0x70;
inline constexpr uint16_t kBreakFlag = 0x71;
inline constexpr uint16_t kKeyboardBufferStartPointer = 0x80;
inline constexpr uint16_t kKeyboardBufferEndPointer = 0x82;
inline constexpr uint16_t kRowsMinusOne = 0x84;
inline constexpr uint16_t kCharacterHeight = 0x85;
inline constexpr uint16_t kVideoControl = 0x87;
inline constexpr uint16_t kVideoSwitches = 0x88;
inline constexpr uint16_t kVideoModeOptions = 0x89;
inline constexpr uint16_t kKeyboardStatus3 = 0x96;

} // namespace bda

// Typed access to the BIOS data area.
class BiosDataArea {
public:
    explicit BiosDataArea(Memory& memory) : memory_(memory) {}

    uint8_t Byte(uint16_t offset) const { return memory_.Read8(bda::kSegment, offset); }
    void SetByte(uint16_t offset, uint8_t value) { memory_.Write8(bda::kSegment, offset, value); }
    uint16_t Word(uint16_t offset) const { return memory_.Read16(bda::kSegment, offset); }
    void SetWord(uint16_t offset, uint16_t value) { memory_.Write16(bda::kSegment, offset, value); }
    uint32_t DoubleWord(uint16_t offset) const {
        return Word(offset) | (uint32_t{Word(static_cast<uint16_t>(offset + 2))} << 16);
    }
    void SetDoubleWord(uint16_t offset, uint32_t value) {
        SetWord(offset, static_cast<uint16_t>(value));
        SetWord(static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(value >> 16));
    }

    // The power-on values of a PC with a colour VGA in 80x25 text mode.
    void Initialize();

private:
    Memory& memory_;
};

} // namespace kestrel::dos
