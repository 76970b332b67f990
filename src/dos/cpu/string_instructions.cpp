// MOVS, CMPS, STOS, LODS, SCAS, INS and OUTS, with their REP prefixes. A
// repeated instruction runs to the end in one go.

#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

template <typename T> void Cpu::StringInstruction(uint8_t opcode) {
    constexpr bool kWord = sizeof(T) == 2;
    const auto step = static_cast<uint16_t>((flags_ & flag::DF) != 0 ? -static_cast<int>(sizeof(T)) : sizeof(T));
    const uint32_t sourceBase = DataSegmentBase();
    const uint32_t destinationBase = SegmentBase(ES);
    uint16_t& si = regs_.word[SI];
    uint16_t& di = regs_.word[DI];

    auto load = [&](uint32_t base, uint16_t offset) -> T {
        if constexpr (kWord) {
            return Read16(base, offset);
        } else {
            return Read8(base, offset);
        }
    };
    auto store = [&](uint32_t base, uint16_t offset, T value) {
        if constexpr (kWord) {
            Write16(base, offset, value);
        } else {
            Write8(base, offset, value);
        }
    };
    auto repeat = [&](auto&& once, bool compares) {
        if (repeat_ == Repeat::None) {
            once();
            return;
        }
        uint16_t& cx = regs_.word[CX];
        const bool whileEqual = repeat_ == Repeat::WhileEqual;
        while (cx != 0) {
            once();
            --cx;
            if (compares && ZF() != whileEqual) {
                break;
            }
        }
    };

    switch (opcode & 0xFE) {
    case 0xA4: // MOVS
        repeat(
            [&] {
                store(destinationBase, di, load(sourceBase, si));
                si = static_cast<uint16_t>(si + step);
                di = static_cast<uint16_t>(di + step);
            },
            false);
        break;
    case 0xA6: // CMPS
        repeat(
            [&] {
                Sub<T>(load(sourceBase, si), load(destinationBase, di), 0);
                si = static_cast<uint16_t>(si + step);
                di = static_cast<uint16_t>(di + step);
            },
            true);
        break;
    case 0xAA: // STOS
        repeat(
            [&] {
                store(destinationBase, di, GetReg<T>(AL));
                di = static_cast<uint16_t>(di + step);
            },
            false);
        break;
    case 0xAC: // LODS
        repeat(
            [&] {
                SetReg<T>(AL, load(sourceBase, si));
                si = static_cast<uint16_t>(si + step);
            },
            false);
        break;
    case 0xAE: // SCAS
        repeat(
            [&] {
                Sub<T>(GetReg<T>(AL), load(destinationBase, di), 0);
                di = static_cast<uint16_t>(di + step);
            },
            true);
        break;
    case 0x6C: // INS
        repeat(
            [&] {
                if constexpr (kWord) {
                    store(destinationBase, di, PortIn16(regs_.word[DX]));
                } else {
                    store(destinationBase, di, PortIn8(regs_.word[DX]));
                }
                di = static_cast<uint16_t>(di + step);
            },
            false);
        break;
    default: // OUTS (6E)
        repeat(
            [&] {
                if constexpr (kWord) {
                    PortOut16(regs_.word[DX], load(sourceBase, si));
                } else {
                    PortOut8(regs_.word[DX], load(sourceBase, si));
                }
                si = static_cast<uint16_t>(si + step);
            },
            false);
        break;
    }
}

template void Cpu::StringInstruction<uint8_t>(uint8_t);
template void Cpu::StringInstruction<uint16_t>(uint8_t);

} // namespace kestrel::dos
