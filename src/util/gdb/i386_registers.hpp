#pragma once
// The processor's registers as the remote protocol numbers and lays them
// out: the i386 set (also gdb's for the i8086 architecture), each
// little-endian:
//   0-7   eax ecx edx ebx esp ebp esi edi   4 bytes each
//   8     eip (IP, zero-extended)           4
//   9     eflags                            4
//   10-15 cs ss ds es fs gs                 4 (the selector, zero-extended)
//   16-23 st0-st7                           10 each (the 80-bit format)
//   24-31 fctrl fstat ftag fiseg fioff foseg fooff fop   4 each

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel {

namespace i386_register {
inline constexpr unsigned kEax = 0, kEcx = 1, kEdx = 2, kEbx = 3, kEsp = 4, kEbp = 5, kEsi = 6, kEdi = 7;
inline constexpr unsigned kEip = 8, kEflags = 9;
inline constexpr unsigned kCs = 10, kSs = 11, kDs = 12, kEs = 13, kFs = 14, kGs = 15;
inline constexpr unsigned kFirstSt = 16;
inline constexpr unsigned kFctrl = 24, kFstat = 25, kFtag = 26;
inline constexpr unsigned kCount = 32;
} // namespace i386_register

// Bytes of register `number`; 0 for a number beyond the set.
std::size_t I386RegisterSize(unsigned number);

// The registers of a `g` reply, as the debugger shows them.
struct I386Registers {
    // Registers 0..15 (general, eip, eflags, segments) and 24..31
    // (the coprocessor's control registers), by number.
    std::array<uint32_t, i386_register::kCount> word{};
    // st0..st7 in the 80-bit format, low byte first.
    std::array<std::array<uint8_t, 10>, 8> st{};
};

// The registers from the hex digits of a `g` reply; nothing when the
// reply is shorter than the sixteen registers before the coprocessor's
// or holds anything but hex digits. A reply without the coprocessor's
// registers leaves them zero.
std::optional<I386Registers> ParseI386Registers(std::string_view hex);

} // namespace kestrel
