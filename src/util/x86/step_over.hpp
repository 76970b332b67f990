#pragma once
// Which instructions a debugger's "step over" runs through to the next
// instruction rather than entering: calls, software interrupts, loops and
// repeated string instructions, which return or finish where they began.

#include <optional>
#include <span>

#include "util/x86/instruction_length.hpp"

namespace kestrel {

// The length of the instruction whose bytes start `code` when stepping
// over it means running to the instruction after it; nothing when a
// single step is the way over it (a jump, an ordinary instruction).
std::optional<unsigned> StepOverLength(std::span<const uint8_t, kMaxInstructionLength> code);

} // namespace kestrel
