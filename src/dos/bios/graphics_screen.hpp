#pragma once
// The VGA's 320x200 mode with 256 colours (mode 13h): one byte a pixel, row
// by row, at A000:0000, each byte a register of the DAC. Other graphics modes
// are only remembered by number: their memory is not shown.

#include <cstdint>

#include "dos/bios/bios_data_area.hpp"
#include "dos/hardware/vga_dac.hpp"
#include "dos/memory.hpp"

namespace kestrel::dos {

namespace video_mode {
inline constexpr uint8_t kColorText40 = 0x01;
inline constexpr uint8_t kColorText = 0x03;
inline constexpr uint8_t kMonochromeText = 0x07;
inline constexpr uint8_t kVga256 = 0x13;

// Whether a mode number shows text (0..3 and 7) rather than pixels.
constexpr bool IsText(uint8_t mode) { return mode <= kColorText || mode == kMonochromeText; }
} // namespace video_mode

class GraphicsScreen {
public:
    static constexpr uint16_t kSegment = 0xA000;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    static constexpr uint32_t kBytes = uint32_t{kWidth} * kHeight;
    static constexpr uint32_t kAddress = uint32_t{kSegment} << 4;

    GraphicsScreen(Memory& memory, BiosDataArea& bda, VgaDac& dac) : memory_(memory), bda_(bda), dac_(dac) {}

    // The mode in the BIOS data area.
    uint8_t Mode() const { return bda_.Byte(bda::kVideoMode); }
    bool InVga256() const { return Mode() == video_mode::kVga256; }

    // Sets a graphics mode: mode 13h gets its palette and, when asked, a
    // cleared screen; the others are only recorded.
    void SetMode(uint8_t mode, bool clear);

    // INT 10h AH=0Ch and 0Dh in mode 13h, all eight bits being colour; other
    // modes draw nothing and read 0, as do pixels outside the screen.
    void WritePixel(uint16_t x, uint16_t y, uint8_t color);
    uint8_t ReadPixel(uint16_t x, uint16_t y) const;

private:
    static bool Inside(uint16_t x, uint16_t y) { return x < kWidth && y < kHeight; }

    Memory& memory_;
    BiosDataArea& bda_;
    VgaDac& dac_;
};

} // namespace kestrel::dos
