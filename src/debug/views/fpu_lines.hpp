#pragma once
// The FPU window's text: ST0..ST7 as decimal values, TOP and the condition
// bits, then the status, control and tag words.
//
// The remote protocol's st0..st7 are already ST(0)..ST(7), relative to TOP
// (the machine's stub sends the register TOP + i as st<i>), while the tag
// word holds two bits per physical register: ST(i)'s tag is that of the
// physical register (TOP + i) mod 8, TOP being bits 11-13 of the status.

#include <string>
#include <vector>

#include "util/gdb/i386_registers.hpp"

namespace kestrel {

std::vector<std::string> FpuLines(const I386Registers& registers);

// The interior that the lines need at most.
inline constexpr int kFpuLinesWidth = 40;
inline constexpr int kFpuLinesHeight = 10;

} // namespace kestrel
