#pragma once
// How many bytes a real-mode instruction of the 386 and 486 takes, worked
// out from its bytes alone: prefixes, opcode, ModR/M with SIB and
// displacement, immediates. The DOS machine's processor asks only for an
// instruction that starts within a few bytes of offset FFFFh, to tell whether
// fetching it would run past the code segment's limit, so its hot path never
// decodes twice; the debugger asks where the instruction after a call ends.

#include <cstdint>
#include <span>

namespace kestrel {

// The longest instruction a 386 accepts; a longer one is refused.
inline constexpr unsigned kMaxInstructionLength = 15;

// The length of the instruction whose bytes start `code` (as many as the
// processor would fetch: the first kMaxInstructionLength). A run of prefixes
// that fills them all gives kMaxInstructionLength + 1.
unsigned InstructionLength(std::span<const uint8_t, kMaxInstructionLength> code);

} // namespace kestrel
