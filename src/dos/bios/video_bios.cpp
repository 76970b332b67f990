/*
 * Decodes INT 10h by AH and routes each function to the text screen, the graphics screen or the
 * DAC, writing results back into the registers. Whether text functions run depends on the mode the
 * graphics screen reports. A bell reaches the host console as a single 07h byte.
 */
#include "dos/bios/video_bios.hpp"

namespace kestrel::dos {

namespace {

// Functions that only report state leave the display as it is.
bool OnlyQueries(uint8_t function, uint8_t subfunction) {
    // AH=11h counts as a query only for AL=30h, and AH=10h only for its read subfunctions;
    // anything else may change the display.
    switch (function) {
    case 0x03:
    case 0x08:
    case 0x0F:
    case 0x1A:
    case 0x1B:
    case 0x12:
    case 0x0D: return true;
    case 0x11: return subfunction == 0x30;
    case 0x10: return subfunction == 0x07 || subfunction == 0x08 || subfunction == 0x15 || subfunction == 0x17;
    default: return false;
    }
}

} // namespace

void VideoBios::Teletype(uint8_t page, uint8_t character, std::optional<uint8_t> attribute) {
    // The screen's Teletype returns true only for BEL, which goes to the console instead of being
    // drawn.
    if (screen_.Teletype(page, character, attribute)) {
        const uint8_t bell = 0x07;
        console_.ShowText(std::span<const uint8_t>(&bell, 1));
    }
}

void VideoBios::WriteString(Registers& regs) {
    const uint8_t mode = regs.Byte(AL);
    const uint8_t page = regs.Byte(BH);
    // AL bit 1 selects a string of character and attribute pairs; otherwise each character takes
    // BL. Bit 0 keeps the cursor where the string ended.
    const bool withAttributes = (mode & 2) != 0;
    const CursorPosition saved = screen_.Cursor(page);
    screen_.SetCursor(page, {regs.Byte(DH), regs.Byte(DL)});
    // The string is read from ES:BP; the offset is 16-bit and wraps within the segment.
    uint16_t offset = regs.word[BP];
    for (uint16_t i = 0; i < regs.word[CX]; ++i) {
        const uint8_t character = memory_.Read8(regs.segment[ES], offset++);
        uint8_t attribute = regs.Byte(BL);
        if (withAttributes) {
            attribute = memory_.Read8(regs.segment[ES], offset++);
        }
        // Control characters act as in teletype output; the rest take the attribute.
        if (character == 0x07 || character == 0x08 || character == 0x0A || character == 0x0D) {
            Teletype(page, character, std::nullopt);
        } else {
            Teletype(page, character, attribute);
        }
    }
    if ((mode & 1) == 0) {
        screen_.SetCursor(page, saved);
    }
}

void VideoBios::SetMode(uint8_t requested) {
    // Bit 7 of the request asks to keep memory; without it the new mode starts clear.
    const uint8_t mode = requested & 0x7F;
    const bool clear = (requested & 0x80) == 0;
    if (video_mode::IsText(mode)) {
        // Every text mode is shown as 80x25 colour text.
        screen_.SetMode(mode, clear);
    } else if ((mode >= 0x04 && mode <= 0x06) || (mode >= 0x0D && mode <= video_mode::kVga256)) {
        graphics_.SetMode(mode, clear);
    } else {
        screen_.SetMode(video_mode::kColorText, clear); // a mode no VGA has
    }
}

bool VideoBios::ServiceText(uint8_t function, Registers& regs) {
    // Outside text modes nothing is drawn and false is returned; only a teletype BEL still reaches
    // the console.
    if (!video_mode::IsText(graphics_.Mode())) {
        if (function == 0x0E && regs.Byte(AL) == 0x07) {
            Teletype(screen_.ActivePage(), 0x07, std::nullopt); // the bell still rings
        }
        return false;
    }
    switch (function) {
    case 0x06:
    case 0x07: {
        const CursorPosition topLeft{regs.Byte(CH), regs.Byte(CL)};
        const CursorPosition bottomRight{regs.Byte(DH), regs.Byte(DL)};
        if (function == 0x06) {
            // Scrolls always act on the active page; BH is the fill attribute, not a page.
            screen_.ScrollUp(screen_.ActivePage(), regs.Byte(AL), topLeft, bottomRight, regs.Byte(BH));
        } else {
            screen_.ScrollDown(screen_.ActivePage(), regs.Byte(AL), topLeft, bottomRight, regs.Byte(BH));
        }
        break;
    }
    case 0x08: {
        const uint8_t page = regs.Byte(BH);
        const CursorPosition cursor = screen_.Cursor(page);
        // A cursor off the screen leaves AX as it was.
        if (cursor.row < TextScreen::kRows && cursor.column < TextScreen::kColumns) {
            regs.SetByte(AL, screen_.Character(page, cursor.row, cursor.column));
            regs.SetByte(AH, screen_.Attribute(page, cursor.row, cursor.column));
        }
        break;
    }
    // 09h writes the BL attribute and 0Ah keeps each cell's own; neither moves the cursor.
    case 0x09: screen_.WriteRepeated(regs.Byte(BH), regs.Byte(AL), regs.Byte(BL), regs.word[CX]); break;
    case 0x0A: screen_.WriteRepeated(regs.Byte(BH), regs.Byte(AL), std::nullopt, regs.word[CX]); break;
    // Teletype writes to the active page whatever BH holds, and keeps each cell's attribute.
    case 0x0E: Teletype(screen_.ActivePage(), regs.Byte(AL), std::nullopt); break;
    case 0x13: WriteString(regs); break;
    default: break;
    }
    return true;
}

HostCallStatus VideoBios::ServiceInterrupt(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t function = regs.Byte(AH);
    // A mode set goes full-screen in the new mode, without a glimpse of the old page.
    if (!OnlyQueries(function, regs.Byte(AL)) && function != 0x00) {
        display_.EnterScreenMode();
    }
    switch (function) {
    case 0x00:
        SetMode(regs.Byte(AL));
        display_.EnterScreenMode();
        break;
    case 0x01: screen_.SetCursorShape(regs.Byte(CH), regs.Byte(CL)); break;
    case 0x02: screen_.SetCursor(regs.Byte(BH), {regs.Byte(DH), regs.Byte(DL)}); break;
    case 0x03: {
        const CursorPosition cursor = screen_.Cursor(regs.Byte(BH));
        regs.SetByte(DH, cursor.row);
        regs.SetByte(DL, cursor.column);
        regs.word[CX] = screen_.CursorShape();
        break;
    }
    case 0x05: screen_.SetActivePage(regs.Byte(AL)); break;
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0E:
    case 0x13: ServiceText(function, regs); break;
    case 0x0C: graphics_.WritePixel(regs.word[CX], regs.word[DX], regs.Byte(AL)); break;
    case 0x0D: regs.SetByte(AL, graphics_.ReadPixel(regs.word[CX], regs.word[DX])); break;
    case 0x0F:
        regs.SetByte(AL, memory_.Read8(bda::kSegment, bda::kVideoMode));
        // AH gets the low byte of the column count from the data area, which is 80 after a text
        // mode set.
        regs.SetByte(AH, static_cast<uint8_t>(memory_.Read16(bda::kSegment, bda::kColumns)));
        regs.SetByte(BH, screen_.ActivePage());
        break;
    case 0x10: ServicePalette(regs); break;
    case 0x11:
        if (regs.Byte(AL) == 0x30) {
            regs.word[CX] = 16;
            // DL is rows minus one, so 24.
            regs.SetByte(DL, TextScreen::kRows - 1);
        }
        break;
    case 0x12:
        if (regs.Byte(BL) == 0x10) {
            regs.word[BX] = 0x0003; // colour, 256 KB
            regs.word[CX] = 0x0009;
        }
        break;
    case 0x1A:
        if (regs.Byte(AL) == 0x00) {
            regs.SetByte(AL, 0x1A);
            regs.word[BX] = 0x0008; // a VGA with a colour display
        }
        break;
    default: break;
    }
    return HostCallStatus::Done;
}

} // namespace kestrel::dos
