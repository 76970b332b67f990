#pragma once
// INT 10h: the video BIOS's text services on the colour text screen. Any call
// that changes what is shown switches the display to the full screen.

#include "dos/bios/text_screen.hpp"
#include "dos/display.hpp"
#include "dos/interrupt_frame.hpp"

namespace kestrel::dos {

class VideoBios {
public:
    VideoBios(TextScreen& screen, Display& display, HostConsole& console, Memory& memory)
        : screen_(screen), display_(display), console_(console), memory_(memory) {}

    HostCallStatus ServiceInterrupt(InterruptFrame& frame);

private:
    void WriteString(Registers& regs);
    void Teletype(uint8_t page, uint8_t character, std::optional<uint8_t> attribute);

    TextScreen& screen_;
    Display& display_;
    HostConsole& console_;
    Memory& memory_;
};

} // namespace kestrel::dos
