#pragma once
// The register file, indexed the way instructions encode registers. The
// 32-bit registers of the 386 are kept as two halves, so that the word and
// byte views the 16-bit code uses stay plain array accesses.

#include <array>
#include <cstdint>

namespace kestrel::dos {

// Word registers in encoding order.
enum Reg16 : uint8_t { AX, CX, DX, BX, SP, BP, SI, DI };
// Byte registers in encoding order.
enum Reg8 : uint8_t { AL, CL, DL, BL, AH, CH, DH, BH };
// Segment registers in encoding order.
enum SegReg : uint8_t { ES, CS, SS, DS, FS, GS };

struct Registers {
    std::array<uint16_t, 8> word{};
    std::array<uint16_t, 6> segment{};
    uint16_t ip = 0;
    // The upper halves of EAX..EDI, after what the 16-bit code uses.
    std::array<uint16_t, 8> high{};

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

    // Inlined even into the long 32-bit paths, where a call would cost more than the access.
    [[gnu::always_inline]] uint32_t Dword(unsigned r) const { return uint32_t{word[r]} | (uint32_t{high[r]} << 16); }
    [[gnu::always_inline]] void SetDword(unsigned r, uint32_t value) {
        word[r] = static_cast<uint16_t>(value);
        high[r] = static_cast<uint16_t>(value >> 16);
    }
};

} // namespace kestrel::dos
