// MOVS, CMPS, STOS, LODS, SCAS, INS and OUTS, with their REP prefixes, on
// bytes, words and doublewords, indexed by SI, DI and CX or (with the 386's
// address-size prefix) ESI, EDI and ECX. A repeated instruction runs to the
// end in one go; REP MOVS and REP STOS that cannot fault move as one block.

#include <algorithm>
#include <cstring>
#include <optional>

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

// SI, DI or CX at the address size.
template <bool A32> class IndexRegister {
public:
    // Binds to the register's two halves in the register file, so every Set and Step lands there
    // directly. The object must not outlive `regs`.
    IndexRegister(Registers& regs, unsigned index) : low_(regs.word[index]), high_(regs.high[index]) {}
    uint32_t Get() const {
        if constexpr (A32) {
            return low_ | (uint32_t{high_} << 16);
        } else {
            return low_;
        }
    }
    // With 16-bit addressing only the low half is written, so the upper half of ESI, EDI or ECX
    // keeps its value.
    void Set(uint32_t value) {
        low_ = static_cast<uint16_t>(value);
        if constexpr (A32) {
            high_ = static_cast<uint16_t>(value >> 16);
        }
    }
    // Wraps at the address size: in 16-bit mode, SI 0 stepped by -2 becomes FFFEh.
    void Step(int32_t step) { Set(Get() + static_cast<uint32_t>(step)); }
    // The offset to use; a 32-bit index beyond the segment's 64 KiB faults.
    uint16_t Offset(uint8_t vector) const {
        const uint32_t value = Get();
        if (A32 && value > 0xFFFF) {
            throw AddressFault{vector};
        }
        return static_cast<uint16_t>(value);
    }

private:
    uint16_t& low_;
    uint16_t& high_;
};

} // namespace

// Does a whole REP MOVS or REP STOS of CX elements as one fill or memmove on memory, then leaves
// SI, DI and CX where the element loop would. It answers false, having changed nothing, for a zero
// count, or when the run would wrap an offset, pass the top of memory, or overlap in a way memmove
// would not copy alike. StringSized then goes element by element.
template <typename T> bool Cpu::RepeatAsBlock(uint8_t opcode, uint32_t sourceBase, uint32_t destinationBase) {
    const uint32_t count = regs_.word[CX];
    if (count == 0) {
        return false;
    }
    const bool down = (flags_ & flag::DF) != 0;
    const uint32_t bytes = count * sizeof(T);
    // The lowest physical address of the run from `offset`, when no element
    // crosses the end of the segment (where offsets wrap, or a 386 faults)
    // or the top of memory (where addresses wrap).
    auto lowest = [&](uint32_t base, uint16_t offset) -> std::optional<uint32_t> {
        // Going down, the first element sits at the top of the run. Example: a word STOS downwards
        // with CX 3 and DI 10h has bytes 6 and belowStart 4, so the run covers 0Ch to 11h.
        const uint32_t belowStart = down ? bytes - sizeof(T) : 0;
        if (offset < belowStart || offset - belowStart + bytes > 0x10000 ||
            base + offset - belowStart + bytes > kMemorySize) {
            return std::nullopt;
        }
        return base + offset - belowStart;
    };
    auto advance = [&](unsigned index) {
        // The movement of the whole run, added modulo 2^16 as the separate steps would be.
        const uint32_t moved = down ? 0u - bytes : bytes;
        regs_.word[index] = static_cast<uint16_t>(regs_.word[index] + moved);
    };
    const std::optional<uint32_t> destination = lowest(destinationBase, regs_.word[DI]);
    if (!destination) {
        return false;
    }
    MemoryCell* target = mem_ + *destination;
    // Bit 0 of the opcode gives the size, so AAh and ABh are both STOS; anything else reaching
    // here is MOVS.
    if ((opcode & 0xFE) == 0xAA) { // STOS
        const T value = GetReg<T>(AL);
        if constexpr (sizeof(T) == 1) {
            std::fill_n(target, bytes, static_cast<MemoryCell>(value));
        } else {
            // Larger elements are laid down low byte first.
            for (uint32_t at = 0; at < bytes; at += sizeof(T)) {
                for (unsigned byte = 0; byte < sizeof(T); ++byte) {
                    target[at + byte] = static_cast<MemoryCell>(value >> (8 * byte));
                }
            }
        }
    } else { // MOVS
        const std::optional<uint32_t> source = lowest(sourceBase, regs_.word[SI]);
        if (!source) {
            return false;
        }
        // Element by element, a copy towards the end it starts from reads
        // each byte before it overwrites it, as memmove does; the other way
        // round an overlap repeats the first elements, which the loop keeps.
        const bool overlaps = *source < *destination + bytes && *destination < *source + bytes;
        // Example: going up with DI = SI + 1 and CX 4, the loop copies the first byte into all
        // four places. memmove would not, so the loop is left to do it.
        const bool readsFirst = down ? *destination >= *source : *destination <= *source;
        if (overlaps && !readsFirst) {
            return false;
        }
        std::memmove(target, mem_ + *source, bytes);
        advance(SI);
    }
    advance(DI);
    regs_.word[CX] = 0;
    return true;
}

// Runs one string instruction at operand size T and address size A32, one element at a time
// through the memory and port accessors. A fault thrown mid-run leaves SI, DI and CX on the
// element that faulted, because each is stepped only after its element completes.
template <typename T, bool A32> void Cpu::StringSized(uint8_t opcode) {
    const int32_t step = (flags_ & flag::DF) != 0 ? -static_cast<int32_t>(sizeof(T)) : static_cast<int32_t>(sizeof(T));
    const uint32_t sourceBase = DataSegmentBase();
    const uint32_t destinationBase = SegmentBase(ES);
    // Only the source takes the override: with SS it faults through the stack vector. The
    // destination always uses ES and the general protection vector.
    const uint8_t sourceFault = segOverride_ == SS ? kStackFaultVector : kGeneralProtectionVector;
    IndexRegister<A32> si(regs_, SI);
    IndexRegister<A32> di(regs_, DI);
    IndexRegister<A32> cx(regs_, CX);

    auto load = [&](uint32_t base, uint16_t offset, Limit limit) -> T {
        if constexpr (sizeof(T) == 4) {
            return Read32(base, offset, limit);
        } else if constexpr (sizeof(T) == 2) {
            return Read16(base, offset, limit);
        } else {
            return Read8(base, offset);
        }
    };
    auto store = [&](uint32_t base, uint16_t offset, T value) {
        if constexpr (sizeof(T) == 4) {
            Write32(base, offset, value, Limit::Extra);
        } else if constexpr (sizeof(T) == 2) {
            Write16(base, offset, value, Limit::Extra);
        } else {
            Write8(base, offset, value);
        }
    };
    auto portIn = [&]() -> T {
        const uint16_t port = regs_.word[DX];
        // A doubleword goes through two 16-bit port accesses, at DX and DX+2; portOut does the
        // same.
        if constexpr (sizeof(T) == 4) {
            return PortIn16(port) | (uint32_t{PortIn16(static_cast<uint16_t>(port + 2))} << 16);
        } else if constexpr (sizeof(T) == 2) {
            return PortIn16(port);
        } else {
            return PortIn8(port);
        }
    };
    auto portOut = [&](T value) {
        const uint16_t port = regs_.word[DX];
        if constexpr (sizeof(T) == 4) {
            PortOut16(port, static_cast<uint16_t>(value));
            PortOut16(static_cast<uint16_t>(port + 2), static_cast<uint16_t>(value >> 16));
        } else if constexpr (sizeof(T) == 2) {
            PortOut16(port, value);
        } else {
            PortOut8(port, value);
        }
    };
    auto source = [&] { return si.Offset(sourceFault); };
    auto destination = [&] { return di.Offset(kGeneralProtectionVector); };
    // Without a prefix the operation runs once and ignores CX. With one, CX at the address size
    // counts down per element, and compares stop as soon as ZF no longer matches the prefix.
    // Example: REPE CMPSB with CX 5 that differs at the third byte ends with CX 2.
    auto repeat = [&](auto&& once, bool compares) {
        if (repeat_ == Repeat::None) {
            once();
            return;
        }
        const bool whileEqual = repeat_ == Repeat::WhileEqual;
        while (cx.Get() != 0) {
            once();
            cx.Step(-1);
            if (compares && ZF() != whileEqual) {
                break;
            }
        }
    };

    // The block path reads only the 16-bit CX, SI and DI, so it is tried only with 16-bit
    // addressing.
    if constexpr (!A32) {
        const unsigned operation = opcode & 0xFE;
        if (repeat_ != Repeat::None && (operation == 0xA4 || operation == 0xAA) &&
            RepeatAsBlock<T>(opcode, sourceBase, destinationBase)) {
            return;
        }
    }

    switch (opcode & 0xFE) {
    case 0xA4: // MOVS
        repeat(
            [&] {
                store(destinationBase, destination(), load(sourceBase, source(), Limit::Data));
                si.Step(step);
                di.Step(step);
            },
            false);
        break;
    case 0xA6: // CMPS
        repeat(
            [&] {
                // The flags come from source minus destination; the difference itself is dropped.
                Sub<T>(load(sourceBase, source(), Limit::Data), load(destinationBase, destination(), Limit::Extra), 0);
                si.Step(step);
                di.Step(step);
            },
            true);
        break;
    case 0xAA: // STOS
        repeat(
            [&] {
                store(destinationBase, destination(), GetReg<T>(AL));
                di.Step(step);
            },
            false);
        break;
    case 0xAC: // LODS
        repeat(
            [&] {
                SetReg<T>(AL, load(sourceBase, source(), Limit::Data));
                si.Step(step);
            },
            false);
        break;
    case 0xAE: // SCAS
        repeat(
            [&] {
                // The flags come from the accumulator minus the element at ES:DI.
                Sub<T>(GetReg<T>(AL), load(destinationBase, destination(), Limit::Extra), 0);
                di.Step(step);
            },
            true);
        break;
    case 0x6C: // INS
        repeat(
            [&] {
                store(destinationBase, destination(), portIn());
                di.Step(step);
            },
            false);
        break;
    default: // OUTS (6E)
        repeat(
            [&] {
                portOut(load(sourceBase, source(), Limit::Data));
                si.Step(step);
            },
            false);
        break;
    }
}

// Always 16-bit addressing.
template <typename T> void Cpu::StringInstruction(uint8_t opcode) { StringSized<T, false>(opcode); }

template void Cpu::StringInstruction<uint8_t>(uint8_t);
template void Cpu::StringInstruction<uint16_t>(uint8_t);
template void Cpu::StringSized<uint8_t, false>(uint8_t);
template void Cpu::StringSized<uint16_t, false>(uint8_t);
template void Cpu::StringSized<uint32_t, false>(uint8_t);
template void Cpu::StringSized<uint8_t, true>(uint8_t);
template void Cpu::StringSized<uint16_t, true>(uint8_t);
template void Cpu::StringSized<uint32_t, true>(uint8_t);

} // namespace kestrel::dos
