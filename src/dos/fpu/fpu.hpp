#pragma once
// The math coprocessor: the 8087's instructions with the 287 and 387
// additions real-mode programs use (FSIN, FCOS, FSINCOS, FPREM1, FUCOM*,
// FSETPM), as a 387 executes them.
//
// The processor decodes an ESC opcode (D8h..DFh) and its ModR/M byte as for
// any instruction, works out the effective address, and hands both over to
// Execute; the coprocessor reads and writes its memory operand through the
// machine's memory, wrapping inside the segment. WAIT, and every ESC
// instruction but the no-wait control forms (FNINIT, FNCLEX, FNSTSW, FNSTCW,
// FNSTENV, FNSAVE, FNENI, FNDISI, FSETPM), first asks whether an unmasked exception
// is pending; if so the instruction does not run and the machine ends the
// program (a DOS program here has no IRQ 13 handler to take it).
//
// Arithmetic runs on the host's x87 under the program's control word (see
// host_x87.hpp), so results, exception flags and condition codes are the
// hardware's own.

#include <array>
#include <cstdint>
#include <string>

#include "dos/fpu/extended_real.hpp"
#include "dos/fpu/host_x87.hpp"
#include "dos/memory.hpp"

namespace kestrel::dos {

// Where a memory operand is: the segment's base (segment * 16) and the offset.
struct MemoryOperand {
    uint32_t base = 0;
    uint16_t offset = 0;
};

struct EscapeInstruction {
    uint8_t opcode = 0xD8; // D8h..DFh
    uint8_t modrm = 0;
    // Where the instruction begins, prefixes included: the last instruction
    // pointer that FSTENV stores.
    uint16_t codeSegment = 0;
    uint16_t codeOffset = 0;
    // The effective address; unused when modrm is C0h or above.
    MemoryOperand operand;
};

enum class EscapeResult : uint8_t {
    Done,
    // An unmasked exception of an earlier instruction is pending: this one did
    // not run, and the program cannot go on.
    ExceptionPending,
};

namespace fpu_status {
inline constexpr uint16_t IE = 0x0001;
inline constexpr uint16_t DE = 0x0002;
inline constexpr uint16_t ZE = 0x0004;
inline constexpr uint16_t OE = 0x0008;
inline constexpr uint16_t UE = 0x0010;
inline constexpr uint16_t PE = 0x0020;
inline constexpr uint16_t SF = 0x0040;
inline constexpr uint16_t ES = 0x0080;
inline constexpr uint16_t C0 = 0x0100;
inline constexpr uint16_t C1 = 0x0200;
inline constexpr uint16_t C2 = 0x0400;
inline constexpr uint16_t C3 = 0x4000;
inline constexpr uint16_t B = 0x8000;
inline constexpr uint16_t kExceptions = 0x003F;
inline constexpr uint16_t kConditions = C0 | C1 | C2 | C3;
} // namespace fpu_status

class Fpu {
public:
    static constexpr uint16_t kInitialControl = 0x037F;

    explicit Fpu(Memory& memory) : memory_(memory) { Initialize(); }
    Fpu(const Fpu&) = delete;
    Fpu& operator=(const Fpu&) = delete;

    // FNINIT: every register empty, exceptions masked, round to nearest at
    // 64 bits of precision.
    void Initialize();

    // Executes one ESC instruction. `ax` is the processor's AX, which only
    // FNSTSW AX writes.
    EscapeResult Execute(const EscapeInstruction& instruction, uint16_t& ax);
    // How many bytes the memory form of an ESC instruction reads or writes
    // (0 for a register form or an encoding the 387 does not define), so
    // that the processor can check the operand against the segment's end.
    static unsigned OperandSize(uint8_t opcode, uint8_t modrm);
    // WAIT.
    EscapeResult Wait() const { return ExceptionPending() ? EscapeResult::ExceptionPending : EscapeResult::Done; }
    bool ExceptionPending() const { return (status_ & fpu_status::ES) != 0; }
    // What the machine tells the user when a pending exception ends the
    // program: which exception, and the instruction that raised it.
    std::string PendingExceptionText() const;

    uint16_t ControlWord() const { return control_; }
    uint16_t StatusWord() const;
    uint16_t TagWord() const;
    unsigned Top() const { return top_; }
    // ST(i), whatever its tag.
    const ExtendedReal& St(unsigned i) const { return registers_[Physical(i)]; }
    bool StEmpty(unsigned i) const { return empty_[Physical(i)]; }

private:
    using Format = host_x87::Format;
    using Outcome = host_x87::Outcome;

    unsigned Physical(unsigned i) const { return (top_ + i) & 7; }
    ExtendedReal& StRef(unsigned i) { return registers_[Physical(i)]; }
    void SetSt(unsigned i, const ExtendedReal& value) {
        registers_[Physical(i)] = value;
        empty_[Physical(i)] = false;
    }
    void Push(const ExtendedReal& value);
    void Pop();

    // The groups of the opcode map.
    void ArithmeticGroup(const EscapeInstruction& instruction);
    void LoadStoreGroup(const EscapeInstruction& instruction, uint16_t& ax);
    void RegisterD9(uint8_t modrm);
    void RegisterDB(uint8_t modrm);
    void RegisterDD(uint8_t modrm);
    void RegisterDF(uint8_t modrm, uint16_t& ax);

    // ST(dest) = ST(dest) op value (op by D8's numbering of the reg field).
    void Arithmetic(unsigned operation, unsigned dest, const ExtendedReal& other, bool otherEmpty, bool pop);
    void Compare(bool unordered, const ExtendedReal& other, bool otherEmpty, unsigned pops);
    void LoadFromMemory(Format format, MemoryOperand where);
    void StoreToMemory(Format format, MemoryOperand where, bool pop);
    void LoadRegister(unsigned source);
    void StoreRegister(unsigned dest, bool pop);
    void Exchange(unsigned other);
    void Constant(unsigned index);
    void TopOperation(host_x87::UnaryOp operation);
    void TopTwoOperation(host_x87::BinaryOp operation);
    void ChangeSign(bool absolute);
    void Test(bool examine);

    // Stack faults: the masked response is the real indefinite as the result.
    void StackUnderflow();
    void StackOverflow();
    // Merges what the host reported: the exception flags and the condition
    // codes named in `conditions`. Returns whether the result may be delivered (no unmasked
    // exception that stops the instruction).
    bool Accept(uint16_t hostStatus, uint16_t conditions, bool memoryDestination = false);
    void Raise(uint16_t exceptions);
    void UpdateErrorSummary();
    bool Masked(uint16_t exception) const { return (control_ & exception) != 0; }
    // The control word as the 387 keeps it: bit 6 always set, bits 13-15 clear.
    static uint16_t ControlFromWord(uint16_t word) { return static_cast<uint16_t>((word & 0x1F3F) | 0x0040); }

    // Environment and state images in their 16-bit real-mode layout.
    void StoreEnvironment(MemoryOperand where);
    void LoadEnvironment(MemoryOperand where);
    void SaveState(MemoryOperand where);
    void RestoreState(MemoryOperand where);

    host_x87::MemoryBytes ReadBytes(MemoryOperand where, unsigned count) const;
    void WriteBytes(MemoryOperand where, const host_x87::MemoryBytes& bytes, unsigned count);
    uint16_t ReadWord(MemoryOperand where, unsigned at) const;
    void WriteWord(MemoryOperand where, unsigned at, uint16_t value);
    ExtendedReal ReadExtended(MemoryOperand where, unsigned at) const;
    void WriteExtended(MemoryOperand where, unsigned at, const ExtendedReal& value);

    Memory& memory_;
    std::array<ExtendedReal, 8> registers_{};
    std::array<bool, 8> empty_{};
    unsigned top_ = 0;
    uint16_t control_ = kInitialControl;
    // The status word without TOP.
    uint16_t status_ = 0;
    // The last non-control instruction and its operand, as 20-bit addresses,
    // and where it was for the message that ends a program.
    uint32_t instructionAddress_ = 0;
    uint16_t opcode_ = 0;
    uint32_t operandAddress_ = 0;
    uint16_t instructionSegment_ = 0;
    uint16_t instructionOffset_ = 0;
};

} // namespace kestrel::dos
