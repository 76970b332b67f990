#pragma once
// The 8086 register file, indexed the way instructions encode registers.

#include <array>
#include <cstdint>

namespace kestrel::dos {

// Word registers in encoding order.
enum Reg16 : uint8_t { AX, CX, DX, BX, SP, BP, SI, DI };
// Byte registers in encoding order.
enum Reg8 : uint8_t { AL, CL, DL, BL, AH, CH, DH, BH };
// Segment registers in encoding order.
enum SegReg : uint8_t { ES, CS, SS, DS };

struct Registers {
    std::array<uint16_t, 8> word{};
    std::array<uint16_t, 4> segment{};
    uint16_t ip = 0;

    uint16_t& operator[](Reg16 r) { return word[r]; }
    uint16_t operator[](Reg16 r) const { return word[r]; }
    uint16_t& operator[](SegReg s) { return segment[s]; }
    uint16_t operator[](SegReg s) const { return segment[s]; }

    // AL..BH: the low halves of AX..BX, then their high halves. Kept as
    // word operations so that the compiler never sees a byte store that
    // might alias other state.
    uint8_t Byte(unsigned r) const { return static_cast<uint8_t>(word[r & 3] >> ((r & 4) << 1)); }
    void SetByte(unsigned r, uint8_t value) {
        uint16_t& w = word[r & 3];
        w = (r & 4) != 0 ? static_cast<uint16_t>((w & 0x00FF) | (value << 8))
                         : static_cast<uint16_t>((w & 0xFF00) | value);
    }
    uint8_t operator[](Reg8 r) const { return Byte(r); }
};

} // namespace kestrel::dos
