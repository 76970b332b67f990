// The coprocessor's state as programs see it: the status and tag words, the
// environment and state images of FSTENV and FSAVE, and its memory operands.

#include <cstdio>

#include "dos/fpu/fpu.hpp"

namespace kestrel::dos {

namespace {

using namespace fpu_status;

// Size in bytes of the real-mode environment image; the register images of FSAVE's state follow
// it.
constexpr unsigned kEnvironmentSize = 14;
// Bytes per register image: eight of significand, then two of sign and exponent.
constexpr unsigned kRegisterSize = 10;
// The tag for an empty register, and the only tag LoadEnvironment keeps from a tag word.
constexpr uint16_t kEmptyTag = 3;

// Formats the low 16 bits as four upper-case hex digits, so 0x1234F gives "234F".
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

} // namespace

// TOP sits in bits 11 to 13, so top_ 5 adds 0x2800. LoadEnvironment clears those bits in status_,
// so the OR does not mix in a second TOP value.
uint16_t Fpu::StatusWord() const { return static_cast<uint16_t>(status_ | (top_ << 11)); }

// Packs two bits per physical register i into bits 2i and 2i+1. Empty registers get 3 and the
// others are tagged from their values, so eight empty registers give 0xFFFF.
uint16_t Fpu::TagWord() const {
    uint16_t tags = 0;
    for (unsigned i = 0; i < 8; ++i) {
        const uint16_t tag = empty_[i] ? kEmptyTag : TagOf(registers_[i]);
        tags = static_cast<uint16_t>(tags | (tag << (2 * i)));
    }
    return tags;
}

std::string Fpu::PendingExceptionText() const {
    // An exception is pending when its flag is set and its mask bit in the control word, at the
    // same bit position, is clear.
    const uint16_t pending = status_ & kExceptions & ~control_;
    std::string name;
    // Only one exception is named, checked in the order IE, DE, ZE, OE, UE, then precision.
    if ((pending & IE) != 0) {
        // With the stack fault flag set, C1 tells overflow (1) from underflow (0).
        if ((status_ & SF) != 0) {
            name = (status_ & C1) != 0 ? "stack overflow" : "stack underflow";
        } else {
            name = "invalid operation";
        }
    } else if ((pending & DE) != 0) {
        name = "denormal operand";
    } else if ((pending & ZE) != 0) {
        name = "division by zero";
    } else if ((pending & OE) != 0) {
        name = "overflow";
    } else if ((pending & UE) != 0) {
        name = "underflow";
    } else {
        name = "inexact result";
    }
    // The location is the saved instruction pointer as segment:offset, each part four hex digits.
    return "unmasked coprocessor exception (" + name + ") at " + Hex4(instructionSegment_) + ":" +
           Hex4(instructionOffset_);
}

// The 14-byte real-mode environment: control, status and tag words, then the
// instruction pointer as a 20-bit address with the opcode's low 11 bits
// beside its top four bits, then the operand pointer likewise.
void Fpu::StoreEnvironment(MemoryOperand where) {
    WriteWord(where, 0, control_);
    WriteWord(where, 2, StatusWord());
    WriteWord(where, 4, TagWord());
    WriteWord(where, 6, static_cast<uint16_t>(instructionAddress_));
    // Bits 16 to 19 of the address go to the top of the word. Example: address 0x3A1F2 and opcode
    // 0x1D9 give 0xA1F2 at offset 6 and 0x31D9 at offset 8.
    WriteWord(where, 8, static_cast<uint16_t>(((instructionAddress_ >> 16) << 12) | (opcode_ & 0x7FF)));
    WriteWord(where, 10, static_cast<uint16_t>(operandAddress_));
    // Only the operand address's top four bits are stored here, and the word's low twelve bits are
    // zero.
    WriteWord(where, 12, static_cast<uint16_t>((operandAddress_ >> 16) << 12));
}

void Fpu::LoadEnvironment(MemoryOperand where) {
    control_ = ControlFromWord(ReadWord(where, 0));
    const uint16_t status = ReadWord(where, 2);
    // TOP is taken out of the status word and held apart, so StatusWord can put it back.
    top_ = (status >> 11) & 7;
    status_ = status & static_cast<uint16_t>(~0x3800);
    const uint16_t tags = ReadWord(where, 4);
    // Only "empty" is kept: the other tags follow from the values.
    for (unsigned i = 0; i < 8; ++i) {
        empty_[i] = ((tags >> (2 * i)) & 3) == kEmptyTag;
    }
    const uint16_t instructionHigh = ReadWord(where, 8);
    // The inverse of StoreEnvironment: words 0xA1F2 and 0x31D9 give address 0x3A1F2 and opcode
    // 0x1D9.
    instructionAddress_ = ReadWord(where, 6) | ((uint32_t{instructionHigh} >> 12) << 16);
    opcode_ = instructionHigh & 0x7FF;
    // The low twelve bits of the word at offset 12 are ignored.
    operandAddress_ = ReadWord(where, 10) | ((uint32_t{ReadWord(where, 12)} >> 12) << 16);
}

void Fpu::SaveState(MemoryOperand where) {
    // The environment fills offsets 0 to 13, then eight 10-byte registers start at offset 14, so
    // ST(7) ends at byte 94.
    StoreEnvironment(where);
    for (unsigned i = 0; i < 8; ++i) {
        WriteExtended(where, kEnvironmentSize + i * kRegisterSize, St(i));
    }
    // FSAVE leaves the coprocessor in its initial state, so the reset comes only after the whole
    // image is written.
    Initialize();
}

void Fpu::RestoreState(MemoryOperand where) {
    // The environment is loaded first, which sets TOP and the empty bits before the register
    // values are written.
    LoadEnvironment(where);
    for (unsigned i = 0; i < 8; ++i) {
        StRef(i) = ReadExtended(where, kEnvironmentSize + i * kRegisterSize);
    }
}

host_x87::MemoryBytes Fpu::ReadBytes(MemoryOperand where, unsigned count) const {
    host_x87::MemoryBytes bytes{};
    for (unsigned i = 0; i < count; ++i) {
        // The offset wraps at 16 bits before base is added, so an operand at offset 0xFFFF
        // continues at offset 0 of the same base.
        bytes[i] = memory_.Read8(where.base + static_cast<uint16_t>(where.offset + i));
    }
    return bytes;
}

void Fpu::WriteBytes(MemoryOperand where, const host_x87::MemoryBytes& bytes, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        memory_.Write8(where.base + static_cast<uint16_t>(where.offset + i), bytes[i]);
    }
}

uint16_t Fpu::ReadWord(MemoryOperand where, unsigned at) const {
    const host_x87::MemoryBytes bytes = ReadBytes({where.base, static_cast<uint16_t>(where.offset + at)}, 2);
    // Little-endian: bytes 0x34 then 0x12 read as 0x1234.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void Fpu::WriteWord(MemoryOperand where, unsigned at, uint16_t value) {
    WriteBytes({where.base, static_cast<uint16_t>(where.offset + at)},
               {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}, 2);
}

ExtendedReal Fpu::ReadExtended(MemoryOperand where, unsigned at) const {
    const host_x87::MemoryBytes bytes = ReadBytes({where.base, static_cast<uint16_t>(where.offset + at)}, 10);
    ExtendedReal value;
    for (unsigned i = 0; i < 8; ++i) {
        // Bytes 0 to 7 are the significand, lowest byte first; bytes 8 and 9 hold sign and
        // exponent, low byte first.
        value.significand |= uint64_t{bytes[i]} << (8 * i);
    }
    value.signExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    return value;
}

void Fpu::WriteExtended(MemoryOperand where, unsigned at, const ExtendedReal& value) {
    host_x87::MemoryBytes bytes{};
    for (unsigned i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(value.significand >> (8 * i));
    }
    // Mirrors ReadExtended's layout, so writing a value and reading it back gives the same value.
    bytes[8] = static_cast<uint8_t>(value.signExponent);
    bytes[9] = static_cast<uint8_t>(value.signExponent >> 8);
    WriteBytes({where.base, static_cast<uint16_t>(where.offset + at)}, bytes, 10);
}

} // namespace kestrel::dos
