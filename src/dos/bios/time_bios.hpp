#pragma once
// The timer tick count in the BIOS data area (advanced by IRQ 0) and INT 1Ah,
// which reads it and the real-time clock.

#include <cstdint>

#include "dos/bios/bios_data_area.hpp"
#include "dos/interrupt_frame.hpp"

namespace kestrel::dos {

class TimeBios {
public:
    // Ticks in a day: the count wraps to 0 at midnight.
    static constexpr uint32_t kTicksPerDay = 0x1800B0;

    explicit TimeBios(BiosDataArea& bda) : bda_(bda) {}

    // Sets the tick count from the time of day, as the BIOS does at boot.
    void Initialize();
    // IRQ 0's part: one more tick.
    void Tick();

    HostCallStatus ServiceInterrupt(InterruptFrame& frame);

private:
    BiosDataArea& bda_;
};

} // namespace kestrel::dos
