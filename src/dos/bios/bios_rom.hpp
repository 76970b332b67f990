#pragma once
// The BIOS segment at F000h: for every interrupt vector a small stub of real
// code, most of them ending in the host trap that runs the service in C++.
// The vectors point at these stubs, so a program may hook any of them and
// chain to the old handler as on a PC.

#include <cstdint>

#include "dos/memory.hpp"

namespace kestrel::dos {

class BiosRom {
public:
    static constexpr uint16_t kSegment = 0xF000;
    // Where the PSP's CP/M-style CALL 5 lands; its offset doubles as the
    // "bytes available" word CP/M programs read at PSP:6.
    static constexpr uint16_t kCpmEntry = 0xFEF0;
    // IRQ 12, the PS/2 mouse's interrupt on the second controller.
    static constexpr uint8_t kMouseIrqVector = 0x74;

    // Writes the stubs, the interrupt vector table, the reset vector, the
    // BIOS date and the model byte.
    static void Install(Memory& memory);
};

} // namespace kestrel::dos
