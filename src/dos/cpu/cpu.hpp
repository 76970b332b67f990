#pragma once
// The processor: an interpreter of the 8086, the 80186 or the 80386/80486 in
// real mode, as the model chosen at construction. Unprefixed 16-bit code runs
// on one hot path for every model; the commonest 32-bit instructions behind
// 66h have small handlers of their own, and the rest of the 386's prefixed and
// two-byte opcodes go to a general executor. It knows nothing of DOS: the machine around it
// reaches the host through a trap opcode that only works in the BIOS segment,
// so interrupt vectors can point at host services and still be hooked and
// chained by programs.

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "dos/cpu/cpu_model.hpp"
#include "dos/cpu/flags.hpp"
#include "dos/cpu/io_bus.hpp"
#include "dos/cpu/registers.hpp"
#include "dos/memory.hpp"
#include "util/x86/instruction_length.hpp"

namespace kestrel::dos {

class Fpu;

// Why Run returned.
enum class StopReason : uint8_t {
    BudgetSpent,   // ran the number of instructions it was given
    HostCall,      // executed the host trap; HostCallNumber() says which
    Halted,        // HLT: waiting for an interrupt
    StopRequested, // RequestStop() was called
    // An unmasked coprocessor exception is pending; IP is at the instruction
    // that found it.
    CoprocessorError,
};

struct RunResult {
    StopReason reason = StopReason::BudgetSpent;
    uint64_t executed = 0;
};

class Cpu {
public:
    // Code in this segment may call the host with kHostTrapOpcode and
    // kHostTrapSecondByte followed by a call number. 0F FF stays undefined
    // through the 486, so anywhere else it is an invalid opcode (on an 8086,
    // POP CS and then whatever FFh decodes to).
    static constexpr uint16_t kHostSegment = 0xF000;
    static constexpr uint8_t kHostTrapOpcode = 0x0F;
    static constexpr uint8_t kHostTrapSecondByte = 0xFF;
    static constexpr uint16_t kHostTrapLength = 3;
    // A stop request is noticed within this many instructions.
    static constexpr uint64_t kStopCheckInterval = 4096;

    // Interrupt vectors the processor raises by itself.
    static constexpr uint8_t kDivideErrorVector = 0;
    static constexpr uint8_t kSingleStepVector = 1;
    static constexpr uint8_t kOverflowVector = 4;
    static constexpr uint8_t kBoundVector = 5;
    static constexpr uint8_t kInvalidOpcodeVector = 6;
    // A 386 in real mode faults on an offset beyond FFFFh: through SS (or
    // ESP, EBP as a base) a stack fault, otherwise a general protection fault.
    static constexpr uint8_t kStackFaultVector = 12;
    static constexpr uint8_t kGeneralProtectionVector = 13;

    // `io` may be null: then every port reads as all ones.
    explicit Cpu(Memory& memory, IoBus* io = nullptr, CpuModel model = CpuModel::I80486);
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    // The coprocessor that ESC opcodes go to; none (null) makes them no-ops.
    void AttachCoprocessor(Fpu* fpu) { fpu_ = fpu; }

    Registers& Regs() { return regs_; }
    const Registers& Regs() const { return regs_; }

    CpuModel Model() const { return model_; }

    uint16_t Flags() const;
    void SetFlags(uint16_t value);
    // The 32-bit EFLAGS of the 386 and 486 (in real mode only AC and ID
    // above bit 15, and only on a 486).
    uint32_t ExtendedFlags() const { return Flags() | extendedFlags_; }
    void SetExtendedFlags(uint32_t value);

    // Runs at most maxInstructions instructions (a REP-prefixed string
    // instruction counts as one).
    RunResult Run(uint64_t maxInstructions);

    // Safe from another thread or a signal handler.
    void RequestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
    void ClearStopRequest() { stopRequested_.store(false, std::memory_order_relaxed); }

    uint8_t HostCallNumber() const { return hostCall_; }

    // Enters the handler of an interrupt as INT n does; wakes a halted CPU.
    void Interrupt(uint8_t vector);
    bool InterruptsEnabled() const { return (flags_ & flag::IF) != 0; }
    bool Halted() const { return halted_; }

    // Where the instruction that last raised a divide error began (the
    // 8086 itself only pushes the address after it).
    uint16_t DivideErrorSegment() const { return divideErrorCs_; }
    uint16_t DivideErrorOffset() const { return divideErrorIp_; }

    // Whether the handler of `vector` now running on the stack frame at the
    // current SS:SP was entered by the processor for a fault (divide error,
    // BOUND, invalid opcode) rather than by an INT instruction, which calls
    // the same vector.
    bool FaultFrameOnStack(uint8_t vector) const;

    // Total instructions executed since construction.
    uint64_t InstructionCount() const { return instructionCount_; }

private:
    enum class Repeat : uint8_t { None, WhileEqual, WhileNotEqual };
    enum LazyMode : uint8_t { kFlagsExact, kLazyWord, kLazyByte };
    static constexpr uint8_t kNoOverride = 0xFF;

    uint64_t ExecuteBlock(uint64_t count);

    // Instruction stream. While a block runs, IP and the code segment's base
    // live in a local cursor that the compiler keeps in host registers; they
    // go back to regs_ around anything out of line that needs them.
    struct Cursor {
        uint32_t base;
        uint16_t ip;
    };
    [[gnu::always_inline]] uint32_t SegmentBase(unsigned seg) const { return uint32_t{regs_.segment[seg]} << 4; }
    [[gnu::always_inline]] Cursor LoadCursor() const { return {SegmentBase(CS), regs_.ip}; }
    [[gnu::always_inline]] uint8_t Fetch8(Cursor& cursor) {
        const uint8_t value = static_cast<uint8_t>(mem_[(cursor.base + cursor.ip) & kAddressMask]);
        ++cursor.ip;
        return value;
    }
    [[gnu::always_inline]] uint16_t Fetch16(Cursor& cursor) {
        const uint32_t address = (cursor.base + cursor.ip) & kAddressMask;
        if (cursor.ip != 0xFFFF && address != kAddressMask) [[likely]] {
            const MemoryCell* cell = mem_ + address;
            cursor.ip = static_cast<uint16_t>(cursor.ip + 2);
            return static_cast<uint16_t>(static_cast<uint8_t>(cell[0]) | (static_cast<uint8_t>(cell[1]) << 8));
        }
        const uint8_t low = Fetch8(cursor);
        return static_cast<uint16_t>(low | (Fetch8(cursor) << 8));
    }
    [[gnu::always_inline]] uint32_t Fetch32(Cursor& cursor) {
        const uint16_t low = Fetch16(cursor);
        return low | (uint32_t{Fetch16(cursor)} << 16);
    }
    // An immediate operand of the size of T.
    template <typename T> [[gnu::always_inline]] T FetchImmediate(Cursor& cursor) {
        if constexpr (sizeof(T) == 1) {
            return Fetch8(cursor);
        } else if constexpr (sizeof(T) == 2) {
            return Fetch16(cursor);
        } else {
            return Fetch32(cursor);
        }
    }
    // The same through regs_, for code outside the block loop.
    uint8_t Fetch8() {
        Cursor cursor = LoadCursor();
        const uint8_t value = Fetch8(cursor);
        regs_.ip = cursor.ip;
        return value;
    }
    uint16_t Fetch16() {
        Cursor cursor = LoadCursor();
        const uint16_t value = Fetch16(cursor);
        regs_.ip = cursor.ip;
        return value;
    }

    // Which segment a data access goes through, for the fault a 386 raises
    // when the access's last byte lies beyond offset FFFFh: the instruction's
    // ModR/M operand, the stack, DS (or the override), ES. The processor's own
    // accesses (interrupt frames, the vector table) wrap on every model.
    enum class Limit : uint8_t { Operand, Stack, Data, Extra, Wrap };

    // Memory through a segment base. A word or doubleword that runs past
    // offset FFFFh wraps inside the segment on the 8086 and 80186 and faults
    // on the 386; both are handled off the hot path.
    [[gnu::always_inline]] uint8_t Read8(uint32_t base, uint16_t offset) const {
        return static_cast<uint8_t>(mem_[(base + offset) & kAddressMask]);
    }
    [[gnu::always_inline]] void Write8(uint32_t base, uint16_t offset, uint8_t value) {
        mem_[(base + offset) & kAddressMask] = static_cast<MemoryCell>(value);
    }
    [[gnu::always_inline]] uint16_t Read16(uint32_t base, uint16_t offset, Limit limit) const {
        const uint32_t address = (base + offset) & kAddressMask;
        if (offset != 0xFFFF && address != kAddressMask) [[likely]] {
            const MemoryCell* cell = mem_ + address;
            return static_cast<uint16_t>(static_cast<uint8_t>(cell[0]) | (static_cast<uint8_t>(cell[1]) << 8));
        }
        return Read16AtEdge(base, offset, limit);
    }
    [[gnu::always_inline]] void Write16(uint32_t base, uint16_t offset, uint16_t value, Limit limit) {
        const uint32_t address = (base + offset) & kAddressMask;
        if (offset != 0xFFFF && address != kAddressMask) [[likely]] {
            MemoryCell* cell = mem_ + address;
            cell[0] = static_cast<MemoryCell>(static_cast<uint8_t>(value));
            cell[1] = static_cast<MemoryCell>(static_cast<uint8_t>(value >> 8));
            return;
        }
        Write16AtEdge(base, offset, value, limit);
    }
    [[gnu::always_inline]] uint32_t Read32(uint32_t base, uint16_t offset, Limit limit) const {
        const uint32_t address = (base + offset) & kAddressMask;
        if (offset <= 0xFFFC && address <= kAddressMask - 3) [[likely]] {
            const MemoryCell* cell = mem_ + address;
            return static_cast<uint32_t>(static_cast<uint8_t>(cell[0]) | (static_cast<uint8_t>(cell[1]) << 8) |
                                         (static_cast<uint8_t>(cell[2]) << 16)) |
                   (uint32_t{static_cast<uint8_t>(cell[3])} << 24);
        }
        return Read32AtEdge(base, offset, limit);
    }
    [[gnu::always_inline]] void Write32(uint32_t base, uint16_t offset, uint32_t value, Limit limit) {
        const uint32_t address = (base + offset) & kAddressMask;
        if (offset <= 0xFFFC && address <= kAddressMask - 3) [[likely]] {
            MemoryCell* cell = mem_ + address;
            cell[0] = static_cast<MemoryCell>(static_cast<uint8_t>(value));
            cell[1] = static_cast<MemoryCell>(static_cast<uint8_t>(value >> 8));
            cell[2] = static_cast<MemoryCell>(static_cast<uint8_t>(value >> 16));
            cell[3] = static_cast<MemoryCell>(static_cast<uint8_t>(value >> 24));
            return;
        }
        Write32AtEdge(base, offset, value, limit);
    }
    // A word at offset FFFFh or at the top of the address space.
    [[gnu::cold, gnu::noinline]] uint16_t Read16AtEdge(uint32_t base, uint16_t offset, Limit limit) const;
    [[gnu::cold, gnu::noinline]] void Write16AtEdge(uint32_t base, uint16_t offset, uint16_t value, Limit limit);
    // A doubleword that reaches past offset FFFFh or the top of the address space.
    [[gnu::cold, gnu::noinline]] uint32_t Read32AtEdge(uint32_t base, uint16_t offset, Limit limit) const;
    [[gnu::cold, gnu::noinline]] void Write32AtEdge(uint32_t base, uint16_t offset, uint32_t value, Limit limit);
    // On a 386, faults when `size` bytes from `offset` run past FFFFh; the
    // earlier models wrap.
    [[gnu::cold, gnu::noinline]] void CheckSegmentEnd(uint16_t offset, unsigned size, Limit limit) const;
    // The same for the ModR/M operand of `size` bytes (a far pointer, BOUND's
    // pair), checked before the instruction reads any of it.
    [[gnu::always_inline]] void CheckOperandEnd(unsigned size) const {
        if (eaOffset_ > 0x10000 - size) [[unlikely]] {
            CheckSegmentEnd(eaOffset_, size, Limit::Operand);
        }
    }
    // An instruction that starts at or below this offset ends by FFFFh,
    // however long it is.
    static constexpr uint16_t kLastStartBelowCodeEnd = 0x10000 - kMaxInstructionLength;
    // On a 386, faults when the instruction at `start` would be fetched past
    // offset FFFFh (the code segment's limit); the earlier models wrap to
    // offset 0. Asked only for an instruction that starts above
    // kLastStartBelowCodeEnd, so the hot path pays one compare an
    // instruction and never a look at each byte it fetches.
    [[gnu::cold, gnu::noinline]] void CheckCodeEnd(uint16_t start) const;
    // The vector a fault through `limit` raises: a stack fault through SS.
    uint8_t LimitFaultVector(Limit limit) const;

    // A push writes before it moves SP and a pop moves SP after it read, so a
    // faulting one leaves SP as it was.
    [[gnu::always_inline]] void Push(uint16_t value, Limit limit = Limit::Stack) {
        const auto sp = static_cast<uint16_t>(regs_.word[SP] - 2);
        Write16(SegmentBase(SS), sp, value, limit);
        regs_.word[SP] = sp;
    }
    [[gnu::always_inline]] uint16_t Pop() {
        const uint16_t value = Read16(SegmentBase(SS), regs_.word[SP], Limit::Stack);
        regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + 2);
        return value;
    }
    void Push32(uint32_t value) {
        const auto sp = static_cast<uint16_t>(regs_.word[SP] - 4);
        Write32(SegmentBase(SS), sp, value, Limit::Stack);
        regs_.word[SP] = sp;
    }
    uint32_t Pop32() {
        const uint32_t value = Read32(SegmentBase(SS), regs_.word[SP], Limit::Stack);
        regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + 4);
        return value;
    }
    // Before an instruction that moves several words on the stack (`bytes`
    // in all): on a 386 a word that would straddle offset FFFFh faults before
    // SP moves. Only an odd SP can meet one.
    [[gnu::always_inline]] void CheckStackRun(unsigned bytes, bool push) const {
        if ((regs_.word[SP] & 1) != 0) [[unlikely]] {
            CheckOddStackRun(bytes, push);
        }
    }
    [[gnu::cold, gnu::noinline]] void CheckOddStackRun(unsigned bytes, bool push) const;
    // A push or pop of the operand size of the current instruction.
    template <typename W> void PushSized(W value);
    template <typename W> W PopSized();

    // The ModR/M operand of the current instruction.
    [[gnu::always_inline]] void DecodeModRm(Cursor& cursor) {
        modrm_ = Fetch8(cursor);
        if (modrm_ < 0xC0) {
            ComputeEffectiveAddress(cursor);
        }
    }
    void DecodeModRm() {
        Cursor cursor = LoadCursor();
        DecodeModRm(cursor);
        regs_.ip = cursor.ip;
    }
    [[gnu::always_inline]] void ComputeEffectiveAddress(Cursor& cursor);
    // The 386's 32-bit forms (with SIB); an offset beyond FFFFh faults.
    void DecodeModRm32(Cursor& cursor);
    template <bool A32> void DecodeModRmSized(Cursor& cursor) {
        if constexpr (A32) {
            DecodeModRm32(cursor);
        } else {
            DecodeModRm(cursor);
        }
    }
    bool OperandIsRegister() const { return modrm_ >= 0xC0; }
    unsigned RegField() const { return (modrm_ >> 3) & 7; }
    unsigned RmField() const { return modrm_ & 7; }
    [[gnu::always_inline]] uint32_t DataSegmentBase() const {
        return SegmentBase(segOverride_ != kNoOverride ? unsigned{segOverride_} : unsigned{DS});
    }

    [[gnu::always_inline]] uint8_t ReadRm8() const {
        return OperandIsRegister() ? regs_.Byte(RmField()) : Read8(eaBase_, eaOffset_);
    }
    [[gnu::always_inline]] uint16_t ReadRm16() const {
        return OperandIsRegister() ? regs_.word[RmField()] : Read16(eaBase_, eaOffset_, Limit::Operand);
    }
    [[gnu::always_inline]] void WriteRm8(uint8_t value) {
        if (OperandIsRegister()) {
            regs_.SetByte(RmField(), value);
        } else {
            Write8(eaBase_, eaOffset_, value);
        }
    }
    [[gnu::always_inline]] void WriteRm16(uint16_t value) {
        if (OperandIsRegister()) {
            regs_.word[RmField()] = value;
        } else {
            Write16(eaBase_, eaOffset_, value, Limit::Operand);
        }
    }
    template <typename T> [[gnu::always_inline]] T ReadRm() const;
    template <typename T> [[gnu::always_inline]] void WriteRm(T value);
    template <typename T> [[gnu::always_inline]] T GetReg(unsigned index) const;
    template <typename T> [[gnu::always_inline]] void SetReg(unsigned index, T value);

    // Flags. Arithmetic results are kept lazily: the result with the carry
    // out in bit 16 and the carry-in vector (a ^ b ^ result), byte results
    // moved up into bits 8..15 so that CF, ZF, SF and OF read the same bits
    // whatever the operand size.
    [[gnu::always_inline]] bool CF() const {
        return lazyMode_ != kFlagsExact ? ((lazyResult_ >> 16) & 1) != 0 : (flags_ & flag::CF) != 0;
    }
    [[gnu::always_inline]] bool ZF() const {
        return lazyMode_ != kFlagsExact ? (lazyResult_ & 0xFFFF) == 0 : (flags_ & flag::ZF) != 0;
    }
    [[gnu::always_inline]] bool SF() const {
        return lazyMode_ != kFlagsExact ? ((lazyResult_ >> 15) & 1) != 0 : (flags_ & flag::SF) != 0;
    }
    [[gnu::always_inline]] bool OF() const {
        return lazyMode_ != kFlagsExact ? (((lazyAux_ >> 15) ^ (lazyAux_ >> 16)) & 1) != 0 : (flags_ & flag::OF) != 0;
    }
    [[gnu::always_inline]] bool PF() const;
    bool Condition(unsigned code) const;
    void Materialize() {
        if (lazyMode_ != kFlagsExact) {
            flags_ = Flags();
            lazyMode_ = kFlagsExact;
        }
    }
    // Replaces the arithmetic flags named in `which` with those in `values`.
    uint16_t NormalizedFlags(uint16_t value) const {
        return static_cast<uint16_t>((value & flagsWritable_) | flagsFixed_);
    }
    void SetArithmeticFlags(uint16_t which, uint16_t values) {
        if (which == flag::kArithmetic) {
            // Every lazy flag is replaced, so none needs working out first.
            lazyMode_ = kFlagsExact;
        } else {
            Materialize();
        }
        flags_ = static_cast<uint16_t>((flags_ & ~which) | (values & which));
    }
    template <typename T> static uint16_t SignZeroParity(T result);

    // Arithmetic wide enough to hold the carry out of a T.
    template <typename T> using Wide = std::conditional_t<sizeof(T) == 4, uint64_t, uint32_t>;
    template <typename T> [[gnu::always_inline]] void SetLazy(Wide<T> result, Wide<T> carries) {
        if constexpr (sizeof(T) == 4) {
            // A doubleword is folded into the word form: the low byte for PF,
            // bit 8 for the rest of a nonzero result, bit 15 the sign, bit 16
            // the carry, and OF and AF where the word form reads them.
            const auto low = static_cast<uint32_t>(result);
            lazyResult_ = (low & 0xFF) | ((low & 0x7FFFFF00) != 0 ? 0x100u : 0u) | ((low >> 31) << 15) |
                          (static_cast<uint32_t>(result >> 32) & 1) << 16;
            lazyAux_ = static_cast<uint32_t>((carries & 0x10) | ((((carries >> 31) ^ (carries >> 32)) & 1) << 15));
            lazyMode_ = kLazyWord;
        } else if constexpr (sizeof(T) == 1) {
            lazyResult_ = result << 8;
            lazyAux_ = carries << 8;
            lazyMode_ = kLazyByte;
        } else {
            lazyResult_ = result;
            lazyAux_ = carries;
            lazyMode_ = kLazyWord;
        }
    }
    template <typename T> [[gnu::always_inline]] T Add(T a, T b, uint32_t carry) {
        const Wide<T> result = Wide<T>{a} + b + carry;
        SetLazy<T>(result, a ^ b ^ result);
        return static_cast<T>(result);
    }
    template <typename T> [[gnu::always_inline]] T Sub(T a, T b, uint32_t borrow) {
        const Wide<T> result = Wide<T>{a} - b - borrow;
        SetLazy<T>(result, a ^ b ^ result);
        return static_cast<T>(result);
    }
    template <typename T> [[gnu::always_inline]] T Logic(T result) {
        SetLazy<T>(result, 0);
        return result;
    }
    // INC and DEC leave CF as it was.
    template <typename T> [[gnu::always_inline]] T IncDec(T a, bool decrement) {
        constexpr Wide<T> kMask = (Wide<T>{1} << (sizeof(T) * 8)) - 1;
        const Wide<T> carry = CF() ? 1 : 0;
        const Wide<T> result = decrement ? Wide<T>{a} - 1 : Wide<T>{a} + 1;
        SetLazy<T>((result & kMask) | (carry << (sizeof(T) * 8)), a ^ 1u ^ result);
        return static_cast<T>(result);
    }
    // The eight ALU operations of opcodes 00..3F and groups 80..83, by their
    // encoding: ADD OR ADC SBB AND SUB XOR CMP.
    template <typename T> [[gnu::always_inline]] T Alu(unsigned operation, T a, T b);

    // Instruction forms, by opcode group.
    template <unsigned Op, typename T> [[gnu::always_inline]] void AluRmReg(Cursor& cursor);
    template <unsigned Op, typename T> [[gnu::always_inline]] void AluRegRm(Cursor& cursor);
    template <unsigned Op, typename T> [[gnu::always_inline]] void AluAccumulatorImmediate(Cursor& cursor);
    template <typename T> [[gnu::always_inline]] void Group1(Cursor& cursor, bool signExtendedImmediate);
    template <typename T> [[gnu::always_inline]] void Group2(unsigned count);
    void Group5(Cursor& cursor, uint16_t instructionStart);

    // The 386's general path: an instruction with an operand-size,
    // address-size, FS or GS prefix, or a two-byte opcode. `op` is the byte
    // already fetched.
    void ExecuteExtended(uint16_t instructionStart, uint8_t op);
    // The common case: 66h alone before the opcode at regs_.ip (no prefix
    // loop).
    void ExecuteOperandSize32(uint16_t instructionStart);
    // The everyday 386 instructions after a lone 66h (ALU, INC, DEC, PUSH,
    // POP, MOV, TEST, shifts, IMUL, CDQ) with 16-bit addresses, one small
    // function per opcode from the IP of the opcode, without the general
    // table's setup: none can need ESP restored after a fault, so the
    // block's own handler serves them. Each returns the IP after the
    // instruction. Out of line, so that the registers the 16-bit hot path
    // keeps stay its own; the cursor goes as its two scalars, as one struct
    // it is stored in halves and read back whole, which the host cannot
    // forward from its store buffer.
    using OperandSize32Handler = uint16_t (Cpu::*)(uint32_t codeBase, uint16_t ip);
    template <uint8_t Op>
    static constexpr bool kHasOperandSize32Handler =
        (Op < 0x40 && (Op & 1) != 0 && (Op & 7) != 7) ||
        (Op >= 0x40 && Op <= 0x5F) || Op == 0x69 || Op == 0x6B || Op == 0x81 || Op == 0x83 || Op == 0x85 ||
        Op == 0x89 || Op == 0x8B || Op == 0x99 || Op == 0xA1 || Op == 0xA3 || Op == 0xA9 ||
        (Op >= 0xB8 && Op <= 0xBF) || Op == 0xC1 || Op == 0xC7 || Op == 0xD1 || Op == 0xD3;
    template <uint8_t Op> [[gnu::noinline]] uint16_t OperandSize32Instruction(uint32_t codeBase, uint16_t ip);
    // The handler of each opcode byte after 66h, or null for the general table.
    static const std::array<OperandSize32Handler, 256> kOperandSize32Handlers;
    template <std::size_t... Op>
    static constexpr std::array<OperandSize32Handler, 256> OperandSize32Table(std::index_sequence<Op...>);
    // Faults when the memory operand just decoded with a 32-bit address lies
    // beyond the segment's 64 KiB.
    void CheckOffsetLimit() const;
    template <bool A32> void DecodeOperand(Cursor& cursor) {
        DecodeModRmSized<A32>(cursor);
        CheckOffsetLimit();
    }
    // One instruction at the operand size W and the address size A32, from
    // its opcode byte; false when the opcode is undefined.
    template <typename W, bool A32> bool ExecuteSized(Cursor& cursor, uint8_t op, uint16_t instructionStart);
    template <typename W, bool A32> bool ExecuteTwoByte(Cursor& cursor);
    // The offset of a near transfer at the operand size W: a 16-bit target
    // wraps inside the segment, a 32-bit one beyond FFFFh (the limit of CS
    // in real mode) is a general protection fault at the transfer.
    template <typename W> static uint16_t CodeOffset(W target);
    // A short or near jump by `displacement` when `condition` holds.
    template <typename W> void JumpRelative(Cursor& cursor, W displacement, bool condition) {
        if (condition) {
            cursor.ip = CodeOffset<W>(static_cast<W>(cursor.ip + displacement));
        }
    }
    template <typename W, bool A32> void StringSized(uint8_t opcode);
    template <typename W> void BitTest(unsigned operation, W bitOffset, bool offsetFromRegister);
    template <typename W> void DoubleShift(bool left, unsigned count);
    template <typename W> void BitScan(bool reverse);
    template <typename W> void MultiplyRegister(W a, W b, unsigned destination);
    void Cpuid();
    // The 8086 runs opcodes 60h-6Fh, C0h, C1h, C8h and C9h as the opcodes
    // 10h above them (or 2 above, for the last four): the decoder ignored a bit.
    static uint8_t I8086Alias(uint8_t op);
    // Runs one of those opcodes as the 8086 does (a short jump or a return),
    // out of the hot path.
    void Execute8086Alias(uint8_t op);
    // Segment overrides, LOCK, REP and the 386's prefixes.
    static constexpr bool IsPrefixByte(uint8_t byte) {
        return (byte & 0xE7) == 0x26 || (byte >= 0x64 && byte <= 0x67) || byte == 0xF0 || byte == 0xF2 || byte == 0xF3;
    }
    [[gnu::always_inline]] void JumpShort(Cursor& cursor, bool condition);
    [[gnu::always_inline]] void ImulImmediate(Cursor& cursor, bool byteImmediate);
    template <typename T> T ShiftRotate(unsigned operation, T value, unsigned count);
    template <typename T> void Group3(uint16_t instructionStart);
    template <typename T> void Multiply(bool isSigned, T operand);
    template <typename T> bool Divide(bool isSigned, T divisor, uint16_t instructionStart);
    void DivideError(uint16_t instructionStart);
    void DecimalAdjust(uint8_t opcode);
    void AsciiAdjustMultiply(uint8_t base, uint16_t instructionStart);
    void AsciiAdjustDivide(uint8_t base);
    template <typename T> void StringInstruction(uint8_t opcode);
    // MOVS, STOS, LODS or SCAS (by its opcode) once, without a REP prefix, on
    // the hot path; with a prefix it goes to StringInstruction.
    template <uint8_t Op, typename T> [[gnu::always_inline]] void SingleString();
    // REP MOVS or REP STOS with 16-bit addresses as one block transfer, when
    // every element lies inside its segment and below the top of memory, so
    // that none can fault, and a block copy gives what the elements one by
    // one would; false leaves the instruction to the element loop.
    template <typename T> bool RepeatAsBlock(uint8_t opcode, uint32_t sourceBase, uint32_t destinationBase);
    void Enter();
    void Bound(uint16_t instructionStart);
    void RaiseFault(uint8_t vector, uint16_t instructionStart);
    // ESC and WAIT with a coprocessor attached; false stops the run.
    bool Escape(uint8_t opcode, uint16_t instructionStart);
    bool CoprocessorWait();

    uint8_t PortIn8(uint16_t port) { return io_ != nullptr ? io_->In8(port) : 0xFF; }
    uint16_t PortIn16(uint16_t port) { return io_ != nullptr ? io_->In16(port) : 0xFFFF; }
    void PortOut8(uint16_t port, uint8_t value) {
        if (io_ != nullptr) {
            io_->Out8(port, value);
        }
    }
    void PortOut16(uint16_t port, uint16_t value) {
        if (io_ != nullptr) {
            io_->Out16(port, value);
        }
    }

    // What every 16-bit instruction touches comes first, so that it shares
    // one cache line: memory, the flags, the operand, the registers.
    MemoryCell* mem_;
    uint16_t flags_ = flag::kFixedOnes;
    uint32_t lazyResult_ = 0;
    uint32_t lazyAux_ = 0;
    LazyMode lazyMode_ = kFlagsExact;

    // The instruction being executed.
    uint8_t modrm_ = 0;
    uint8_t segOverride_ = kNoOverride;
    Repeat repeat_ = Repeat::None;
    uint16_t eaOffset_ = 0;
    uint32_t eaBase_ = 0;

    Registers regs_;

    // With a 32-bit address: the whole offset (for LEA and the limit check)
    // and the fault an offset beyond FFFFh raises.
    uint32_t eaOffset32_ = 0;
    uint8_t eaFaultVector_ = 0;
    bool addressSize32_ = false;

    IoBus* io_;
    Fpu* fpu_ = nullptr;
    CpuModel model_;
    // What the model lets POPF change, and the bits it fixes to one.
    uint16_t flagsWritable_;
    uint16_t flagsFixed_;
    // CL counts are masked to five bits from the 80186 on.
    uint8_t shiftCountMask_;
    // EFLAGS above bit 15, and which of them the model can set.
    uint32_t extendedFlags_ = 0;
    uint32_t extendedFlagsWritable_ = 0;

    StopReason exit_ = StopReason::BudgetSpent;
    uint8_t hostCall_ = 0;
    bool halted_ = false;
    uint16_t divideErrorCs_ = 0;
    uint16_t divideErrorIp_ = 0;
    // The frame the processor pushed for its last fault.
    struct FaultFrame {
        uint8_t vector = 0;
        uint16_t ss = 0;
        uint16_t sp = 0;
        uint16_t returnCs = 0;
        uint16_t returnIp = 0;
        bool valid = false;
    } faultFrame_;
    void EnterFault(uint8_t vector);
    uint64_t instructionCount_ = 0;
    std::atomic<bool> stopRequested_{false};
};

} // namespace kestrel::dos
