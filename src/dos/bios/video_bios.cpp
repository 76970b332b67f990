#include "dos/bios/video_bios.hpp"

namespace kestrel::dos {

namespace {

// Functions that only report state leave the display as it is.
bool OnlyQueries(uint8_t function, uint8_t subfunction) {
    switch (function) {
    case 0x03:
    case 0x08:
    case 0x0F:
    case 0x1A:
    case 0x1B:
    case 0x12: return true;
    case 0x11: return subfunction == 0x30;
    default: return false;
    }
}

} // namespace

void VideoBios::Teletype(uint8_t page, uint8_t character, std::optional<uint8_t> attribute) {
    if (screen_.Teletype(page, character, attribute)) {
        const uint8_t bell = 0x07;
        console_.ShowText(std::span<const uint8_t>(&bell, 1));
    }
}

void VideoBios::WriteString(Registers& regs) {
    const uint8_t mode = regs.Byte(AL);
    const uint8_t page = regs.Byte(BH);
    const bool withAttributes = (mode & 2) != 0;
    const CursorPosition saved = screen_.Cursor(page);
    screen_.SetCursor(page, {regs.Byte(DH), regs.Byte(DL)});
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

HostCallStatus VideoBios::ServiceInterrupt(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t function = regs.Byte(AH);
    if (!OnlyQueries(function, regs.Byte(AL))) {
        display_.EnterScreenMode();
    }
    switch (function) {
    case 0x00: {
        // Every mode is shown as 80x25 colour text; graphics modes are not emulated.
        const uint8_t mode = regs.Byte(AL) & 0x7F;
        const bool keep = (regs.Byte(AL) & 0x80) != 0;
        screen_.SetMode(mode == 0x07 ? 0x07 : (mode <= 0x03 ? mode : 0x03), !keep);
        break;
    }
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
    case 0x07: {
        const CursorPosition topLeft{regs.Byte(CH), regs.Byte(CL)};
        const CursorPosition bottomRight{regs.Byte(DH), regs.Byte(DL)};
        if (function == 0x06) {
            screen_.ScrollUp(screen_.ActivePage(), regs.Byte(AL), topLeft, bottomRight, regs.Byte(BH));
        } else {
            screen_.ScrollDown(screen_.ActivePage(), regs.Byte(AL), topLeft, bottomRight, regs.Byte(BH));
        }
        break;
    }
    case 0x08: {
        const uint8_t page = regs.Byte(BH);
        const CursorPosition cursor = screen_.Cursor(page);
        if (cursor.row < TextScreen::kRows && cursor.column < TextScreen::kColumns) {
            regs.SetByte(AL, screen_.Character(page, cursor.row, cursor.column));
            regs.SetByte(AH, screen_.Attribute(page, cursor.row, cursor.column));
        }
        break;
    }
    case 0x09: screen_.WriteRepeated(regs.Byte(BH), regs.Byte(AL), regs.Byte(BL), regs.word[CX]); break;
    case 0x0A: screen_.WriteRepeated(regs.Byte(BH), regs.Byte(AL), std::nullopt, regs.word[CX]); break;
    case 0x0E: Teletype(screen_.ActivePage(), regs.Byte(AL), std::nullopt); break;
    case 0x0F:
        regs.SetByte(AL, memory_.Read8(bda::kSegment, bda::kVideoMode));
        regs.SetByte(AH, TextScreen::kColumns);
        regs.SetByte(BH, screen_.ActivePage());
        break;
    case 0x10:
        if (regs.Byte(AL) == 0x03) {
            // Blink or bright backgrounds for attribute bit 7.
            uint8_t control = memory_.Read8(bda::kSegment, bda::kModeControl);
            control = regs.Byte(BL) != 0 ? static_cast<uint8_t>(control | 0x20) : static_cast<uint8_t>(control & ~0x20);
            memory_.Write8(bda::kSegment, bda::kModeControl, control);
        }
        break;
    case 0x11:
        if (regs.Byte(AL) == 0x30) {
            regs.word[CX] = 16;
            regs.SetByte(DL, TextScreen::kRows - 1);
        }
        break;
    case 0x12:
        if (regs.Byte(BL) == 0x10) {
            regs.word[BX] = 0x0003; // colour, 256 KB
            regs.word[CX] = 0x0009;
        }
        break;
    case 0x13: WriteString(regs); break;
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
