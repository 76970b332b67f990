#pragma once
// The small BIOS services: equipment list (INT 11h), memory size (12h), and
// answers for the disk (13h), serial (14h), system (15h) and printer (17h)
// services that say there is nothing there, except the delay of INT 15h/86h.

#include <chrono>
#include <optional>

#include "dos/bios/bios_data_area.hpp"
#include "dos/interrupt_frame.hpp"

namespace kestrel::dos {

class SystemBios {
public:
    using Clock = std::chrono::steady_clock;

    explicit SystemBios(BiosDataArea& bda) : bda_(bda) {}

    HostCallStatus ServiceInterrupt(uint8_t vector, InterruptFrame& frame, Clock::time_point now);
    // When a delay is running, the time it ends.
    std::optional<Clock::time_point> DelayEnd() const { return delayEnd_; }

private:
    HostCallStatus System(InterruptFrame& frame, Clock::time_point now);

    BiosDataArea& bda_;
    std::optional<Clock::time_point> delayEnd_;
};

} // namespace kestrel::dos
