/*
 * Decides from the opcode after any prefixes whether a debugger steps over an instruction, and
 * only then asks InstructionLength for its length.
 */
#include "util/x86/step_over.hpp"

namespace kestrel {
namespace {

bool IsPrefix(uint8_t byte) {
    switch (byte) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65: // segments
    case 0x66:
    case 0x67:
    case 0xF0:
    case 0xF2:
    case 0xF3: return true;
    default: return false;
    }
}

bool IsStringInstruction(uint8_t opcode) {
    return (opcode >= 0xA4 && opcode <= 0xA7) || (opcode >= 0xAA && opcode <= 0xAF) ||
           (opcode >= 0x6C && opcode <= 0x6F);
}

} // namespace

std::optional<unsigned> StepOverLength(std::span<const uint8_t, kMaxInstructionLength> code) {
    bool repeated = false;
    unsigned at = 0;
    while (at < code.size() && IsPrefix(code[at])) {
        // Either REP form, F2h or F3h, marks a following string instruction as repeated.
        repeated = repeated || code[at] == 0xF2 || code[at] == 0xF3;
        ++at;
    }
    // A run of prefixes that fills all fifteen bytes leaves no opcode to judge.
    if (at == code.size()) return std::nullopt;
    const uint8_t opcode = code[at];
    const bool over = opcode == 0xE8 || opcode == 0x9A ||                   // call
                      opcode == 0xCC || opcode == 0xCD || opcode == 0xCE || // int3, int, into
                      (opcode >= 0xE0 && opcode <= 0xE2) ||                 // loop, loope, loopne
                      (opcode == 0xFF && at + 1 < code.size() &&            // call through memory
                       ((code[at + 1] >> 3) & 7) >= 2 && ((code[at + 1] >> 3) & 7) <= 3) ||
                      (repeated && IsStringInstruction(opcode));
    if (!over) return std::nullopt;
    const unsigned length = InstructionLength(code);
    // A length past fifteen bytes is one the processor refuses, so nothing is offered.
    return length <= kMaxInstructionLength ? std::optional(length) : std::nullopt;
}

} // namespace kestrel
