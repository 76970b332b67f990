// DAA, DAS, AAA and AAS: decimal corrections after byte arithmetic.

#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

// Flags() is read once up front, so CF and AF are those left by the previous arithmetic. DAA and
// DAS correct the low digit by 6 and the high digit by 60h, while AAA and AAS adjust AL, carry
// into AH and keep only the low nibble of AL.
void Cpu::DecimalAdjust(uint8_t opcode) {
    const uint16_t before = Flags();
    const bool carry = (before & flag::CF) != 0;
    const bool auxiliary = (before & flag::AF) != 0;
    uint8_t al = regs_.Byte(AL);
    uint16_t values = 0;

    switch (opcode) {
    case 0x27:   // DAA
    case 0x2F: { // DAS
        const bool subtract = opcode == 0x2F;
        const uint8_t original = al;
        if ((al & 0x0F) > 9 || auxiliary) {
            al = static_cast<uint8_t>(subtract ? al - 6 : al + 6);
            values |= flag::AF;
        }
        // The 8086 lets a carry from the low digit raise the threshold.
        const uint8_t threshold = auxiliary ? 0x9F : 0x99;
        if (original > threshold || carry) {
            al = static_cast<uint8_t>(subtract ? al - 0x60 : al + 0x60);
            values |= flag::CF;
        }
        values |= SignZeroParity<uint8_t>(al);
        regs_.SetByte(AL, al);
        SetArithmeticFlags(flag::kArithmetic, values);
        return;
    }
    default: { // AAA (37), AAS (3F)
        const bool subtract = opcode == 0x3F;
        if ((al & 0x0F) > 9 || auxiliary) {
            al = static_cast<uint8_t>(subtract ? al - 6 : al + 6);
            // AH moves by one in the direction of the adjustment, wrapping at 8 bits.
            regs_.SetByte(AH, static_cast<uint8_t>(subtract ? regs_.Byte(AH) - 1 : regs_.Byte(AH) + 1));
            // AAA and AAS set AF and CF together; SF, ZF and PF come from the masked AL.
            values |= flag::AF | flag::CF;
        }
        regs_.SetByte(AL, static_cast<uint8_t>(al & 0x0F));
        values |= SignZeroParity<uint8_t>(regs_.Byte(AL));
        SetArithmeticFlags(flag::kArithmetic, values);
        return;
    }
    }
}

} // namespace kestrel::dos
