#pragma once
// The 8259 interrupt controller, as much of it as DOS programs touch: a mask
// register at port 21h, requests, and the in-service bits that an
// end-of-interrupt (20h to port 20h) clears. IRQ n is interrupt 8 + n.

#include <cstdint>
#include <optional>

namespace kestrel::dos {

class InterruptController {
public:
    static constexpr uint8_t kTimerIrq = 0;
    static constexpr uint8_t kKeyboardIrq = 1;
    static constexpr uint8_t kVectorBase = 0x08;

    void Request(uint8_t irq) { requested_ |= static_cast<uint8_t>(1u << irq); }
    bool Requested(uint8_t irq) const { return (requested_ >> irq) & 1; }

    // The vector of the highest-priority request that may be serviced now,
    // which then becomes in service.
    std::optional<uint8_t> Acknowledge();
    bool HasDeliverable() const;

    void EndOfInterrupt();
    uint8_t Mask() const { return mask_; }
    void SetMask(uint8_t mask) { mask_ = mask; }
    uint8_t InService() const { return inService_; }
    uint8_t Requests() const { return requested_; }

private:
    std::optional<uint8_t> Deliverable() const;

    uint8_t mask_ = 0;
    uint8_t requested_ = 0;
    uint8_t inService_ = 0;
};

} // namespace kestrel::dos
