/*
 * Converts between the processor and coprocessor state and the debugger's numbered, little-endian
 * register images. ReadGdbRegister picks a register by the range its number falls in, and the
 * whole-set reader joins numbers 0 up to the count. Writing reaches only the 16 processor
 * registers, four bytes each, and narrows IP and the segments to 16 bits.
 */
#include "dos/debug/gdb_registers.hpp"

#include <array>

#include "util/gdb/i386_registers.hpp"

namespace kestrel::dos {

namespace {

constexpr unsigned kEflags = i386_register::kEflags;
constexpr unsigned kFirstSegment = i386_register::kCs;
constexpr unsigned kFirstSt = i386_register::kFirstSt;
constexpr unsigned kFirstControl = i386_register::kFctrl;
constexpr std::size_t kWordSize = 4;
constexpr std::size_t kStSize = 10;
// gdb's segment order against the processor's encoding order.
constexpr std::array<SegReg, 6> kSegments{CS, SS, DS, ES, FS, GS};

std::vector<uint8_t> LittleEndian(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

uint32_t FromLittleEndian(std::span<const uint8_t> bytes) {
    return bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

// The 80-bit layout puts the 64-bit significand low byte first in bytes 0-7, then the 16-bit sign
// and exponent in bytes 8-9.
std::vector<uint8_t> StBytes(const ExtendedReal& value) {
    std::vector<uint8_t> bytes(kStSize);
    for (unsigned i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(value.significand >> (8 * i));
    }
    bytes[8] = static_cast<uint8_t>(value.signExponent);
    bytes[9] = static_cast<uint8_t>(value.signExponent >> 8);
    return bytes;
}

uint32_t ControlRegister(const Fpu& fpu, unsigned number) {
    // Numbers 24-26 are fctrl, fstat and ftag; the rest, 27 to 31, read as 0.
    switch (number - kFirstControl) {
    case 0: return fpu.ControlWord();
    case 1: return fpu.StatusWord();
    case 2: return fpu.TagWord();
    default: return 0;
    }
}

} // namespace

std::size_t GdbRegisterSize(unsigned number) { return I386RegisterSize(number); }

std::optional<std::vector<uint8_t>> ReadGdbRegister(const Cpu& cpu, const Fpu& fpu, unsigned number) {
    const Registers& regs = cpu.Regs();
    // The checks run in rising order, so each range starts where the one before ended. For
    // example, number 12 falls to the segment test and maps to kSegments[2], which is DS.
    if (number < kGdbEip) return LittleEndian(regs.Dword(number));
    if (number == kGdbEip) return LittleEndian(regs.ip);
    if (number == kEflags) return LittleEndian(cpu.ExtendedFlags());
    if (number < kFirstSt) return LittleEndian(regs.segment[kSegments[number - kFirstSegment]]);
    if (number < kFirstControl) return StBytes(fpu.St(number - kFirstSt));
    if (number < kGdbRegisterCount) return LittleEndian(ControlRegister(fpu, number));
    return std::nullopt;
}

bool WriteGdbRegister(Cpu& cpu, unsigned number, std::span<const uint8_t> value) {
    if (number >= kFirstSt || value.size() != kWordSize) {
        return false;
    }
    const uint32_t word = FromLittleEndian(value);
    Registers& regs = cpu.Regs();
    if (number < kGdbEip) {
        regs.SetDword(number, word);
    } else if (number == kGdbEip) {
        // Only the low 16 bits land in IP: writing 0x00012345 leaves IP at 0x2345.
        regs.ip = static_cast<uint16_t>(word);
    } else if (number == kEflags) {
        cpu.SetExtendedFlags(word);
    } else {
        regs.segment[kSegments[number - kFirstSegment]] = static_cast<uint16_t>(word);
    }
    return true;
}

std::vector<uint8_t> ReadGdbRegisters(const Cpu& cpu, const Fpu& fpu) {
    std::vector<uint8_t> bytes;
    for (unsigned number = 0; number < kGdbRegisterCount; ++number) {
        const auto value = ReadGdbRegister(cpu, fpu, number);
        // Every number below the count falls in one of ReadGdbRegister's ranges, so each value is
        // present. The result is 16*4 + 8*10 + 8*4 = 176 bytes.
        bytes.insert(bytes.end(), value->begin(), value->end());
    }
    return bytes;
}

bool WriteGdbRegisters(Cpu& cpu, std::span<const uint8_t> bytes) {
    // Needs the 16 processor registers' 64 bytes; anything after them, the coprocessor's part, is
    // not read.
    if (bytes.size() < kFirstSt * kWordSize) {
        return false;
    }
    for (unsigned number = 0; number < kFirstSt; ++number) {
        WriteGdbRegister(cpu, number, bytes.subspan(number * kWordSize, kWordSize));
    }
    return true;
}

} // namespace kestrel::dos
