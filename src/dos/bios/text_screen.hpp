#pragma once
// The colour text screen: eight 80x25 pages at B800:0000, two bytes a cell
// (character, attribute), with the cursor positions kept in the BIOS data
// area where programs expect them.

#include <cstdint>
#include <optional>

#include "dos/bios/bios_data_area.hpp"
#include "dos/memory.hpp"

namespace kestrel::dos {

struct CursorPosition {
    uint8_t row = 0;
    uint8_t column = 0;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

class TextScreen {
public:
    static constexpr uint16_t kSegment = 0xB800;
    static constexpr uint8_t kColumns = 80;
    static constexpr uint8_t kRows = 25;
    static constexpr uint16_t kPageBytes = 0x1000;
    static constexpr uint8_t kPages = 8;
    static constexpr uint8_t kDefaultAttribute = 0x07;

    TextScreen(Memory& memory, BiosDataArea& bda) : memory_(memory), bda_(bda) {}

    // Sets 80x25 colour text mode, optionally clearing every page.
    void SetMode(uint8_t mode, bool clear);

    uint8_t ActivePage() const { return bda_.Byte(bda::kActivePage) & (kPages - 1); }
    void SetActivePage(uint8_t page);
    CursorPosition Cursor(uint8_t page) const;
    void SetCursor(uint8_t page, CursorPosition position);
    // Start and end scan lines; a start with bit 5 set hides the cursor.
    uint16_t CursorShape() const { return bda_.Word(bda::kCursorShape); }
    void SetCursorShape(uint8_t start, uint8_t end);
    bool CursorVisible() const { return ((CursorShape() >> 8) & 0x20) == 0; }

    uint32_t PageAddress(uint8_t page) const {
        return PhysicalAddress(kSegment, static_cast<uint16_t>(page * kPageBytes));
    }
    uint8_t Character(uint8_t page, uint8_t row, uint8_t column) const;
    uint8_t Attribute(uint8_t page, uint8_t row, uint8_t column) const;
    void Put(uint8_t page, uint8_t row, uint8_t column, uint8_t character, std::optional<uint8_t> attribute);

    // Writes a character count times from the cursor on, without moving it.
    void WriteRepeated(uint8_t page, uint8_t character, std::optional<uint8_t> attribute, uint16_t count);
    // Scrolls a window up (or down) by lines, 0 meaning clear; new lines get
    // the attribute.
    void ScrollUp(uint8_t page, uint8_t lines, CursorPosition topLeft, CursorPosition bottomRight, uint8_t attribute);
    void ScrollDown(uint8_t page, uint8_t lines, CursorPosition topLeft, CursorPosition bottomRight, uint8_t attribute);
    // The BIOS teletype: BEL, BS, LF and CR act, everything else is shown;
    // the line wraps and the page scrolls. True when the character was BEL.
    bool Teletype(uint8_t page, uint8_t character, std::optional<uint8_t> attribute = std::nullopt);

private:
    uint16_t CellOffset(uint8_t page, uint8_t row, uint8_t column) const {
        return static_cast<uint16_t>(page * kPageBytes + (row * kColumns + column) * 2);
    }
    void CopyRow(uint8_t page, uint8_t from, uint8_t to, uint8_t left, uint8_t right);
    void ClearRow(uint8_t page, uint8_t row, uint8_t left, uint8_t right, uint8_t attribute);

    Memory& memory_;
    BiosDataArea& bda_;
};

} // namespace kestrel::dos
