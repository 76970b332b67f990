#pragma once
// INT 10h: the video BIOS's text services on the colour text screen, and
// mode 13h's pixels and palette. Any call that changes what is shown switches
// the display to the full screen. In graphics modes text is not drawn: a
// BIOS draws it in pixels from its ROM font, which this machine has not.

#include "dos/bios/graphics_screen.hpp"
#include "dos/bios/text_screen.hpp"
#include "dos/display.hpp"
#include "dos/interrupt_frame.hpp"

namespace kestrel::dos {

class VideoBios {
public:
    VideoBios(TextScreen& screen, GraphicsScreen& graphics, VgaDac& dac, Display& display, HostConsole& console,
              Memory& memory)
        : screen_(screen), graphics_(graphics), dac_(dac), display_(display), console_(console), memory_(memory) {}

    HostCallStatus ServiceInterrupt(InterruptFrame& frame);

private:
    void SetMode(uint8_t requested);
    // AH=10h: palette registers and the DAC.
    void ServicePalette(Registers& regs);
    // AH=06h..0Ah, 0Eh and 13h on the text page; false in a graphics mode.
    bool ServiceText(uint8_t function, Registers& regs);
    void WriteString(Registers& regs);
    void Teletype(uint8_t page, uint8_t character, std::optional<uint8_t> attribute);

    TextScreen& screen_;
    GraphicsScreen& graphics_;
    VgaDac& dac_;
    Display& display_;
    HostConsole& console_;
    Memory& memory_;
};

} // namespace kestrel::dos
