#pragma once
// The processor's registers as the debugger numbers and lays them out: the
// i386 set (also gdb's for the i8086 architecture), each little-endian:
//   0-7   eax ecx edx ebx esp ebp esi edi   4 bytes each
//   8     eip (IP, zero-extended)           4
//   9     eflags                            4
//   10-15 cs ss ds es fs gs                 4 (the selector, zero-extended)
//   16-23 st0-st7                           10 each (the 80-bit format)
//   24-31 fctrl fstat ftag fiseg fioff foseg fooff fop   4 each
// The coprocessor's registers are read only; its instruction and operand
// pointers read as zero.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dos/cpu/cpu.hpp"
#include "dos/fpu/fpu.hpp"
#include "util/gdb/i386_registers.hpp"

namespace kestrel::dos {

inline constexpr unsigned kGdbRegisterCount = i386_register::kCount;
inline constexpr unsigned kGdbEip = i386_register::kEip;

// Bytes of register `number`; 0 for a number beyond the set.
std::size_t GdbRegisterSize(unsigned number);

// The value of register `number`; nothing beyond the set.
std::optional<std::vector<uint8_t>> ReadGdbRegister(const Cpu& cpu, const Fpu& fpu, unsigned number);
// Sets register `number` from its bytes; false for a coprocessor register,
// a number beyond the set or a value of the wrong size.
bool WriteGdbRegister(Cpu& cpu, unsigned number, std::span<const uint8_t> value);

// Every register in order, as the `g` packet carries them.
std::vector<uint8_t> ReadGdbRegisters(const Cpu& cpu, const Fpu& fpu);
// Sets the processor's registers from a `G` packet's bytes (the
// coprocessor's part is ignored); false when too few bytes for them.
bool WriteGdbRegisters(Cpu& cpu, std::span<const uint8_t> bytes);

} // namespace kestrel::dos
