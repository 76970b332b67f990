/*
 * Models a fixed-priority 8259, with IRQ 0 highest. Deliverable scans upward and stops at the
 * first in-service line, so that line and every lower one wait; masked requests are skipped
 * without blocking. Acknowledge moves the chosen request to in-service and returns vector 8 + n.
 * EndOfInterrupt clears the highest-priority in-service bit.
 */
#include "dos/hardware/interrupt_controller.hpp"

namespace kestrel::dos {

std::optional<uint8_t> InterruptController::Deliverable() const {
    for (uint8_t irq = 0; irq < 8; ++irq) {
        const uint8_t bit = static_cast<uint8_t>(1u << irq);
        if ((inService_ & bit) != 0) {
            return std::nullopt; // lower priorities wait for the end of this one
        }
        if ((requested_ & bit) != 0 && (mask_ & bit) == 0) {
            return irq;
        }
    }
    return std::nullopt;
}

bool InterruptController::HasDeliverable() const { return Deliverable().has_value(); }

std::optional<uint8_t> InterruptController::Acknowledge() {
    const auto irq = Deliverable();
    if (!irq) {
        return std::nullopt;
    }
    const uint8_t bit = static_cast<uint8_t>(1u << *irq);
    requested_ &= static_cast<uint8_t>(~bit);
    inService_ |= bit;
    return static_cast<uint8_t>(kVectorBase + *irq);
}

void InterruptController::EndOfInterrupt() {
    for (uint8_t irq = 0; irq < 8; ++irq) {
        const uint8_t bit = static_cast<uint8_t>(1u << irq);
        if ((inService_ & bit) != 0) {
            inService_ &= static_cast<uint8_t>(~bit);
            return;
        }
    }
}

} // namespace kestrel::dos
