// The processor's side of the coprocessor: it decodes the operand of an ESC
// instruction and hands it over, and stops when the coprocessor reports an
// unmasked exception, which a real PC would raise as IRQ 13.

#include "dos/cpu/cpu.hpp"
#include "dos/fpu/fpu.hpp"

namespace kestrel::dos {

bool Cpu::Escape(uint8_t opcode, uint16_t instructionStart) {
    // An operand that runs past offset FFFFh faults on a 386 as any other
    // does; the coprocessor itself wraps inside the segment.
    constexpr unsigned kLargestOperand = 94;
    if (!OperandIsRegister() && eaOffset_ > 0x10000 - kLargestOperand) [[unlikely]] {
        CheckSegmentEnd(eaOffset_, Fpu::OperandSize(opcode, modrm_), Limit::Operand);
    }
    EscapeInstruction instruction;
    instruction.opcode = opcode;
    instruction.modrm = modrm_;
    instruction.codeSegment = regs_.segment[CS];
    instruction.codeOffset = instructionStart;
    instruction.operand = {eaBase_, eaOffset_};
    if (fpu_->Execute(instruction, regs_.word[AX]) == EscapeResult::Done) {
        return true;
    }
    exit_ = StopReason::CoprocessorError;
    return false;
}

bool Cpu::CoprocessorWait() {
    if (fpu_->Wait() == EscapeResult::Done) {
        return true;
    }
    exit_ = StopReason::CoprocessorError;
    return false;
}

} // namespace kestrel::dos
