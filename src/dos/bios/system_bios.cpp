/*
 * Answers the small BIOS interrupts by vector, writing results into the frame's registers and
 * carry flag. Only the INT 15h delay keeps state between calls, in delayEnd_.
 */
#include "dos/bios/system_bios.hpp"

#include "dos/host_call.hpp"

namespace kestrel::dos {

HostCallStatus SystemBios::ServiceInterrupt(uint8_t vector, InterruptFrame& frame, Clock::time_point now) {
    Registers& regs = frame.Regs();
    switch (vector) {
    case host_call::kEquipment: regs.word[AX] = bda_.Word(bda::kEquipment); break;
    case host_call::kMemorySize: regs.word[AX] = bda_.Word(bda::kMemoryKilobytes); break;
    case host_call::kDisk:
        // Only AH=00h succeeds; every other disk function fails with status 01h and carry set.
        if (regs.Byte(AH) == 0x00) {
            frame.SetCarry(false);
        } else {
            regs.SetByte(AH, 0x01);
            frame.SetCarry(true);
        }
        break;
    case host_call::kSerial: regs.SetByte(AH, 0x80); break;  // timed out: no port
    case host_call::kPrinter: regs.SetByte(AH, 0x30); break; // not selected, no paper
    case host_call::kSystem: return System(frame, now);
    default: break;
    }
    return HostCallStatus::Done;
}

HostCallStatus SystemBios::System(InterruptFrame& frame, Clock::time_point now) {
    Registers& regs = frame.Regs();
    switch (regs.Byte(AH)) {
    case 0x86: {
        // The end is fixed on the first call and kept while Blocked, so later calls wait for that
        // same end whatever CX:DX then hold. For example, CX:DX of 000Fh:4240h is 1,000,000
        // microseconds, one second.
        if (!delayEnd_) {
            const auto microseconds = (uint32_t{regs.word[CX]} << 16) | regs.word[DX];
            delayEnd_ = now + std::chrono::microseconds(microseconds);
        }
        if (now < *delayEnd_) {
            return HostCallStatus::Blocked;
        }
        delayEnd_.reset();
        frame.SetCarry(false);
        return HostCallStatus::Done;
    }
    case 0x88:
        regs.word[AX] = 0; // no extended memory
        frame.SetCarry(false);
        return HostCallStatus::Done;
    default:
        regs.SetByte(AH, 0x86); // function not supported
        frame.SetCarry(true);
        return HostCallStatus::Done;
    }
}

} // namespace kestrel::dos
