// MOVS, CMPS, STOS, LODS, SCAS, INS and OUTS, with their REP prefixes, on
// bytes, words and doublewords, indexed by SI, DI and CX or (with the 386's
// address-size prefix) ESI, EDI and ECX. A repeated instruction runs to the
// end in one go.

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

// SI, DI or CX at the address size.
template <bool A32> class IndexRegister {
public:
    IndexRegister(Registers& regs, unsigned index) : low_(regs.word[index]), high_(regs.high[index]) {}
    uint32_t Get() const {
        if constexpr (A32) {
            return low_ | (uint32_t{high_} << 16);
        } else {
            return low_;
        }
    }
    void Set(uint32_t value) {
        low_ = static_cast<uint16_t>(value);
        if constexpr (A32) {
            high_ = static_cast<uint16_t>(value >> 16);
        }
    }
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

template <typename T, bool A32> void Cpu::StringSized(uint8_t opcode) {
    const int32_t step = (flags_ & flag::DF) != 0 ? -static_cast<int32_t>(sizeof(T)) : static_cast<int32_t>(sizeof(T));
    const uint32_t sourceBase = DataSegmentBase();
    const uint32_t destinationBase = SegmentBase(ES);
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
