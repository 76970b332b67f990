/*
 * The processor's out-of-line work: the flags and writable EFLAGS bits each model allows, the
 * 8086's aliased opcodes, FLAGS rebuilt from the lazy arithmetic state, condition codes, the run
 * loop, interrupt and fault entry, ENTER and BOUND. Run hands ExecuteBlock slices of at most
 * kStopCheckInterval instructions and learns of an early end through exit_, which it resets to
 * BudgetSpent before each slice. EnterFault records the frame it pushes in faultFrame_, so
 * FaultFrameOnStack can later tell a fault from an INT of the same vector.
 */
#include "dos/cpu/cpu.hpp"

#include <algorithm>

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

// EFLAGS bits above the word that a 486 lets real-mode code set.
constexpr uint32_t kAlignmentCheck = 1u << 18;
constexpr uint32_t kIdentification = 1u << 21;

} // namespace

Cpu::Cpu(Memory& memory, IoBus* io, CpuModel model)
    : mem_(memory.Cells()), io_(io), model_(model), flagsWritable_(flag::kWritable), flagsFixed_(flag::kFixedOnes),
      shiftCountMask_(model == CpuModel::I8086 ? 0xFF : 0x1F) {
    if (model_ >= CpuModel::I80386) {
        // Real mode on a 386: IOPL and NT can be set, bit 15 reads as zero.
        flagsWritable_ = flag::kWritable | flag::kIoplNt;
        flagsFixed_ = flag::kAlwaysOne;
    }
    // A 386 keeps extendedFlagsWritable_ at zero, so SetExtendedFlags clears every bit above 15
    // there.
    if (model_ == CpuModel::I80486) {
        extendedFlagsWritable_ = kAlignmentCheck | kIdentification;
    }
    flags_ = flagsFixed_;
}

void Cpu::Execute8086Alias(uint8_t op) {
    const uint8_t alias = I8086Alias(op);
    // 60h-6Fh arrive here as 70h-7Fh, the conditional short jumps; the target wraps inside the
    // 16-bit IP.
    if (alias >= 0x70 && alias <= 0x7F) {
        const auto displacement = static_cast<int8_t>(Fetch8());
        if (Condition(alias)) {
            regs_.ip = static_cast<uint16_t>(regs_.ip + displacement);
        }
        return;
    }
    // C2h, C3h: RET; CAh, CBh: RETF; the even ones release an immediate count.
    const uint16_t release = (alias & 1) == 0 ? Fetch16() : 0;
    const uint16_t offset = Pop();
    if (alias >= 0xCA) {
        regs_.segment[CS] = Pop();
    }
    regs_.ip = offset;
    regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + release);
}

uint8_t Cpu::I8086Alias(uint8_t op) {
    if (op >= 0x60 && op <= 0x6F) {
        return static_cast<uint8_t>(op + 0x10);
    }
    // Called only with those aliased opcodes; anything outside 60h-6Fh is taken to be one of the
    // four.
    return static_cast<uint8_t>(op + 2); // C0, C1, C8, C9
}

uint16_t Cpu::Flags() const {
    if (lazyMode_ == kFlagsExact) {
        return flags_;
    }
    uint16_t value = flags_ & static_cast<uint16_t>(~flag::kArithmetic);
    if (CF()) {
        value |= flag::CF;
    }
    if (PF()) {
        value |= flag::PF;
    }
    // SetLazy moves byte carries up by 8, so AF is bit 12 for a byte and bit 4 otherwise: 0Fh+01h
    // leaves carries 1Eh, shifted to 1E00h, bit 12 set.
    const unsigned auxiliaryBit = lazyMode_ == kLazyByte ? 12 : 4;
    if (((lazyAux_ >> auxiliaryBit) & 1) != 0) {
        value |= flag::AF;
    }
    if (ZF()) {
        value |= flag::ZF;
    }
    if (SF()) {
        value |= flag::SF;
    }
    if (OF()) {
        value |= flag::OF;
    }
    return value;
}

void Cpu::SetFlags(uint16_t value) {
    flags_ = NormalizedFlags(value);
    lazyMode_ = kFlagsExact;
}

void Cpu::SetExtendedFlags(uint32_t value) {
    SetFlags(static_cast<uint16_t>(value));
    extendedFlags_ = value & extendedFlagsWritable_;
}

bool Cpu::Condition(unsigned code) const {
    bool result = false;
    // Bits 3..1 pick the test and bit 0 inverts it: 74h gives (74h>>1)&7 = 2, ZF; 75h gives not
    // ZF.
    switch ((code >> 1) & 7) {
    case 0: result = OF(); break;
    case 1: result = CF(); break;
    case 2: result = ZF(); break;
    case 3: result = CF() || ZF(); break;
    case 4: result = SF(); break;
    case 5: result = PF(); break;
    case 6: result = SF() != OF(); break;
    default: result = ZF() || (SF() != OF()); break;
    }
    return result != ((code & 1) != 0);
}

RunResult Cpu::Run(uint64_t maxInstructions) {
    RunResult result;
    while (result.executed < maxInstructions) {
        if (stopRequested_.load(std::memory_order_relaxed)) {
            result.reason = StopReason::StopRequested;
            return result;
        }
        if (halted_) {
            result.reason = StopReason::Halted;
            return result;
        }
        // Reset before each slice so a reason ExecuteBlock stores shows as a change.
        exit_ = StopReason::BudgetSpent;
        uint64_t done = 0;
        if ((flags_ & flag::TF) != 0) [[unlikely]] {
            // Single-step: the trap follows every instruction that starts with TF set.
            done = ExecuteBlock(1);
            // The trap is taken only when the instruction ended normally; a host call, halt or
            // coprocessor error returns first without it.
            if (exit_ == StopReason::BudgetSpent) {
                Interrupt(kSingleStepVector);
            }
        } else {
            // The cap makes the stop request be checked at least every kStopCheckInterval
            // instructions.
            done = ExecuteBlock(std::min(maxInstructions - result.executed, kStopCheckInterval));
        }
        result.executed += done;
        instructionCount_ += done;
        if (exit_ != StopReason::BudgetSpent) {
            result.reason = exit_;
            return result;
        }
    }
    return result;
}

void Cpu::Interrupt(uint8_t vector) {
    halted_ = false;
    // The frame wraps on every model: on a 386 a frame that cannot be pushed
    // would shut the processor down, which a DOS machine has no use for.
    Push(Flags(), Limit::Wrap);
    // IF and TF are not arithmetic flags, so clearing them in flags_ is right in lazy mode too;
    // Flags() was already pushed with their old values.
    flags_ &= static_cast<uint16_t>(~(flag::IF | flag::TF));
    Push(regs_.segment[CS], Limit::Wrap);
    Push(regs_.ip, Limit::Wrap);
    // Vector 21h gives entry 84h: the new IP from 0000:0084, CS from 0000:0086.
    const uint16_t entry = static_cast<uint16_t>(vector * 4);
    regs_.ip = Read16(0, entry, Limit::Wrap);
    regs_.segment[CS] = Read16(0, static_cast<uint16_t>(entry + 2), Limit::Wrap);
}

void Cpu::EnterFault(uint8_t vector) {
    // SP - 6 is where Interrupt's three pushes leave SP; CS and IP are taken before it overwrites
    // them.
    faultFrame_ = {vector, regs_.segment[SS], static_cast<uint16_t>(regs_.word[SP] - 6), regs_.segment[CS], regs_.ip,
                   true};
    Interrupt(vector);
}

bool Cpu::FaultFrameOnStack(uint8_t vector) const {
    const uint16_t sp = regs_.word[SP];
    // A handler that has since pushed or popped, or an INT frame with other return values, fails
    // the SP or stack-content comparison.
    return faultFrame_.valid && faultFrame_.vector == vector && faultFrame_.ss == regs_.segment[SS] &&
           faultFrame_.sp == sp && Read16(SegmentBase(SS), sp, Limit::Wrap) == faultFrame_.returnIp &&
           Read16(SegmentBase(SS), static_cast<uint16_t>(sp + 2), Limit::Wrap) == faultFrame_.returnCs;
}

void Cpu::RaiseFault(uint8_t vector, uint16_t instructionStart) {
    // Faults the 80186 added return to the instruction that caused them.
    regs_.ip = instructionStart;
    EnterFault(vector);
}

void Cpu::Enter() {
    const uint16_t frameSize = Fetch16();
    // Only the low five bits count, so the nesting level is 0..31.
    const unsigned level = Fetch8() & 0x1F;
    // A fault part way leaves SP and BP as they were, as for any fault.
    const uint16_t sp = regs_.word[SP];
    const uint16_t bp = regs_.word[BP];
    try {
        Push(regs_.word[BP]);
        const uint16_t frame = regs_.word[SP];
        if (level > 0) {
            // Level n copies n-1 outer frame pointers down the old BP chain, then pushes the new
            // frame: level 3 pushes BP, two copies and the frame, four words before frameSize is
            // taken.
            for (unsigned i = 1; i < level; ++i) {
                regs_.word[BP] = static_cast<uint16_t>(regs_.word[BP] - 2);
                Push(Read16(SegmentBase(SS), regs_.word[BP], Limit::Stack));
            }
            Push(frame);
        }
        regs_.word[BP] = frame;
        regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] - frameSize);
    } catch (const AddressFault&) {
        regs_.word[SP] = sp;
        regs_.word[BP] = bp;
        throw;
    }
}

void Cpu::Bound(uint16_t instructionStart) {
    DecodeModRm();
    // BOUND needs a memory pair; a register operand is an invalid opcode.
    if (OperandIsRegister()) {
        RaiseFault(kInvalidOpcodeVector, instructionStart);
        return;
    }
    const auto index = static_cast<int16_t>(regs_.word[RegField()]);
    // Lower bound at the operand, upper at +2, both signed; on a 386 a pair running past FFFFh
    // faults here. Index -1 against 0..10 raises vector 5.
    const uint32_t bounds = Read32(eaBase_, eaOffset_, Limit::Operand);
    const auto lower = static_cast<int16_t>(bounds);
    const auto upper = static_cast<int16_t>(bounds >> 16);
    if (index < lower || index > upper) {
        RaiseFault(kBoundVector, instructionStart);
    }
}

} // namespace kestrel::dos
