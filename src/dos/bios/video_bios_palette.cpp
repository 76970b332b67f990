// INT 10h AH=10h: the attribute controller's palette registers (accepted
// and reported as the identity, which is what mode 13h and the text page
// use) and the DAC's colour registers.

#include "dos/bios/video_bios.hpp"

namespace kestrel::dos {

namespace {

constexpr uint8_t kBlinkControl = 0x03;
constexpr uint8_t kReadPaletteRegister = 0x07;
constexpr uint8_t kReadOverscan = 0x08;
constexpr uint8_t kSetColor = 0x10;
constexpr uint8_t kSetColorBlock = 0x12;
constexpr uint8_t kGetColor = 0x15;
constexpr uint8_t kGetColorBlock = 0x17;
constexpr uint8_t kGetColorPageState = 0x1A;

} // namespace

void VideoBios::ServicePalette(Registers& regs) {
    const uint8_t index = regs.Byte(BL);
    switch (regs.Byte(AL)) {
    case kBlinkControl: {
        // Blink or bright backgrounds for attribute bit 7.
        uint8_t control = memory_.Read8(bda::kSegment, bda::kModeControl);
        control = regs.Byte(BL) != 0 ? static_cast<uint8_t>(control | 0x20) : static_cast<uint8_t>(control & ~0x20);
        memory_.Write8(bda::kSegment, bda::kModeControl, control);
        break;
    }
    case kReadPaletteRegister: regs.SetByte(BH, index & 0x0F); break;
    case kReadOverscan: regs.SetByte(BH, 0); break;
    case kSetColor: dac_.Set(index, {regs.Byte(DH), regs.Byte(CH), regs.Byte(CL)}); break;
    case kGetColor: {
        const DacColor color = dac_.Get(index);
        regs.SetByte(DH, color.red);
        regs.SetByte(CH, color.green);
        regs.SetByte(CL, color.blue);
        break;
    }
    case kSetColorBlock:
    case kGetColorBlock: {
        const bool set = regs.Byte(AL) == kSetColorBlock;
        uint16_t offset = regs.word[DX];
        for (uint16_t i = 0; i < regs.word[CX]; ++i) {
            const auto reg = static_cast<uint8_t>(regs.word[BX] + i);
            if (set) {
                const uint8_t red = memory_.Read8(regs.segment[ES], offset++);
                const uint8_t green = memory_.Read8(regs.segment[ES], offset++);
                const uint8_t blue = memory_.Read8(regs.segment[ES], offset++);
                dac_.Set(reg, {red, green, blue});
            } else {
                const DacColor color = dac_.Get(reg);
                memory_.Write8(regs.segment[ES], offset++, color.red);
                memory_.Write8(regs.segment[ES], offset++, color.green);
                memory_.Write8(regs.segment[ES], offset++, color.blue);
            }
        }
        break;
    }
    case kGetColorPageState: regs.word[BX] = 0; break;
    default: break; // the other palette registers are accepted and change nothing shown
    }
}

} // namespace kestrel::dos
