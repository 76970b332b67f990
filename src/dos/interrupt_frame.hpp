#pragma once
// The caller's side of an interrupt while the host serves it: the stub has
// pushed nothing, so FLAGS, CS and IP of the caller lie at SS:SP. Results
// in the flags (CF for DOS errors, ZF for "no key") are written there, so
// that the stub's IRET hands them back.

#include <cstdint>

#include "dos/cpu/cpu.hpp"
#include "dos/host_call.hpp"
#include "dos/memory.hpp"

namespace kestrel::dos {

class InterruptFrame {
public:
    InterruptFrame(Cpu& cpu, Memory& memory) : cpu_(cpu), memory_(memory) {}

    Registers& Regs() { return cpu_.Regs(); }
    Memory& Mem() { return memory_; }

    uint16_t ReturnIp() const { return memory_.Read16(Ss(), Sp()); }
    uint16_t ReturnCs() const { return memory_.Read16(Ss(), static_cast<uint16_t>(Sp() + 2)); }
    uint16_t CallerFlags() const { return memory_.Read16(Ss(), static_cast<uint16_t>(Sp() + 4)); }
    void SetCallerFlag(uint16_t bit, bool on) {
        const uint16_t flags = CallerFlags();
        memory_.Write16(Ss(), static_cast<uint16_t>(Sp() + 4), static_cast<uint16_t>(on ? flags | bit : flags & ~bit));
    }
    void SetCarry(bool on) { SetCallerFlag(flag::CF, on); }
    void SetZero(bool on) { SetCallerFlag(flag::ZF, on); }

    // Leaves the handler as its IRET would, without running the stub.
    void Unwind() {
        Registers& regs = cpu_.Regs();
        const uint16_t ip = ReturnIp();
        const uint16_t cs = ReturnCs();
        const uint16_t flags = CallerFlags();
        regs.word[SP] = static_cast<uint16_t>(regs.word[SP] + 6);
        regs.ip = ip;
        regs.segment[CS] = cs;
        cpu_.SetFlags(flags);
    }

    Cpu& Processor() { return cpu_; }

private:
    uint16_t Ss() const { return cpu_.Regs().segment[SS]; }
    uint16_t Sp() const { return cpu_.Regs().word[SP]; }

    Cpu& cpu_;
    Memory& memory_;
};

} // namespace kestrel::dos
