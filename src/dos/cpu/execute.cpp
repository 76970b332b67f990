// The decoder and executor: one switch over the first opcode byte. Hot
// instructions are handled inline; rarer groups call out to the files named
// after them.

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"

namespace kestrel::dos {

namespace {

// True when T is the byte width, used to choose the 8-bit accessors in the shared templates.
template <typename T> constexpr bool kIsByte = sizeof(T) == 1;

} // namespace

// Destination is the ModRM operand and source the register of the reg field. Op 7 is CMP: Alu only
// sets flags, so nothing is written back.
template <unsigned Op, typename T> inline void Cpu::AluRmReg(Cursor& cursor) {
    DecodeModRm(cursor);
    const T result = Alu<T>(Op, ReadRm<T>(), GetReg<T>(RegField()));
    if constexpr (Op != 7) {
        WriteRm<T>(result);
    }
}

// Reverse direction: the register of the reg field is both the first operand and the destination,
// and RegField is read once for both uses.
template <unsigned Op, typename T> inline void Cpu::AluRegRm(Cursor& cursor) {
    DecodeModRm(cursor);
    const unsigned reg = RegField();
    const T result = Alu<T>(Op, GetReg<T>(reg), ReadRm<T>());
    if constexpr (Op != 7) {
        SetReg<T>(reg, result);
    }
}

// The same AL index serves every width, for both the source and the destination; Op 7 again writes
// nothing.
template <unsigned Op, typename T> inline void Cpu::AluAccumulatorImmediate(Cursor& cursor) {
    const T result = Alu<T>(Op, GetReg<T>(AL), FetchImmediate<T>(cursor));
    if constexpr (Op != 7) {
        SetReg<T>(AL, result);
    }
}

// The reg field chooses the ALU operation, so the ModRM byte must be decoded before it is read.
// Byte forms take a byte immediate. With signExtendedImmediate (83h), a byte is widened by sign,
// so FFh becomes FFFFh or FFFFFFFFh; otherwise a full-width immediate follows.
template <typename T> inline void Cpu::Group1(Cursor& cursor, bool signExtendedImmediate) {
    DecodeModRm(cursor);
    T immediate;
    if constexpr (kIsByte<T>) {
        immediate = Fetch8(cursor);
    } else {
        immediate =
            signExtendedImmediate ? static_cast<T>(static_cast<int8_t>(Fetch8(cursor))) : FetchImmediate<T>(cursor);
    }
    const unsigned operation = RegField();
    const T result = Alu<T>(operation, ReadRm<T>(), immediate);
    if (operation != 7) {
        WriteRm<T>(result);
    }
}

// Signed 16 by 16 multiply into 32 bits; only the low word reaches the destination register.
inline void Cpu::ImulImmediate(Cursor& cursor, bool byteImmediate) {
    DecodeModRm(cursor);
    const auto factor = static_cast<int16_t>(ReadRm16());
    const auto immediate = byteImmediate ? static_cast<int16_t>(static_cast<int8_t>(Fetch8(cursor)))
                                         : static_cast<int16_t>(Fetch16(cursor));
    const int32_t product = int32_t{factor} * immediate;
    regs_.word[RegField()] = static_cast<uint16_t>(product);
    // Overflow means the product does not survive truncation to int16_t. For example 4000h times 2
    // is 32768, stored as 8000h, which reads back as -32768, so CF and OF are set.
    const bool overflow = product != static_cast<int16_t>(product);
    const uint16_t carry = overflow ? (flag::CF | flag::OF) : 0;
    // SF, ZF and PF come from the stored low word, and AF is left clear.
    SetArithmeticFlags(flag::kArithmetic, carry | SignZeroParity<uint16_t>(static_cast<uint16_t>(product)));
}

// A repeat prefix sends the instruction to StringInstruction; without one, the single step is done
// inline.
template <uint8_t Op, typename T> inline void Cpu::SingleString() {
    if (repeat_ != Repeat::None) {
        StringInstruction<T>(Op);
        return;
    }
    // With DF set, the step is minus the width wrapped to 16 bits, so a word step is FFFEh; with
    // DF clear it is 1 or 2.
    const uint16_t step = (flags_ & flag::DF) != 0 ? static_cast<uint16_t>(0u - sizeof(T)) : uint16_t{sizeof(T)};
    auto load = [&](uint32_t base, uint16_t offset, Limit limit) -> T {
        if constexpr (kIsByte<T>) {
            return Read8(base, offset);
        } else {
            return Read16(base, offset, limit);
        }
    };
    auto advance = [&](unsigned index) { regs_.word[index] = static_cast<uint16_t>(regs_.word[index] + step); };
    // Clearing the low bit lets the byte and word opcodes of each instruction share one branch;
    // for example A4h and A5h both give A4h.
    constexpr unsigned kOperation = Op & 0xFE;
    // The source uses DataSegmentBase, but the destination is always ES:DI with no override, and
    // both indices advance afterwards.
    if constexpr (kOperation == 0xA4) { // MOVS
        const T value = load(DataSegmentBase(), regs_.word[SI], Limit::Data);
        if constexpr (kIsByte<T>) {
            Write8(SegmentBase(ES), regs_.word[DI], value);
        } else {
            Write16(SegmentBase(ES), regs_.word[DI], value, Limit::Extra);
        }
        advance(SI);
        advance(DI);
    } else if constexpr (kOperation == 0xAA) { // STOS
        if constexpr (kIsByte<T>) {
            Write8(SegmentBase(ES), regs_.word[DI], regs_.Byte(AL));
        } else {
            Write16(SegmentBase(ES), regs_.word[DI], regs_.word[AX], Limit::Extra);
        }
        advance(DI);
    } else if constexpr (kOperation == 0xAC) { // LODS
        SetReg<T>(AL, load(DataSegmentBase(), regs_.word[SI], Limit::Data));
        advance(SI);
    } else { // SCAS
        static_assert(kOperation == 0xAE);
        // SCAS subtracts the memory value from the accumulator only for the flags and discards the
        // result.
        Sub<T>(GetReg<T>(AL), load(SegmentBase(ES), regs_.word[DI], Limit::Extra), 0);
        advance(DI);
    }
}

// Runs one instruction with 32-bit operands. ip points at the opcode that follows 66h, the cursor
// starts just past it, and the ip after the whole instruction is returned. For 00h-3Fh, Op/8 is
// the ALU operation and Op&7 the form: 1 is rm,reg, 3 is reg,rm, and the rest are accumulator with
// immediate. For example 29h is SUB rm,reg.
template <uint8_t Op> uint16_t Cpu::OperandSize32Instruction(uint32_t codeBase, uint16_t ip) {
    using W = uint32_t;
    Cursor cursor{codeBase, static_cast<uint16_t>(ip + 1)}; // past the opcode
    constexpr unsigned kReg = Op & 7;
    if constexpr (Op < 0x40 && (Op & 7) == 1) {
        AluRmReg<Op / 8, W>(cursor);
    } else if constexpr (Op < 0x40 && (Op & 7) == 3) {
        AluRegRm<Op / 8, W>(cursor);
    } else if constexpr (Op < 0x40) {
        AluAccumulatorImmediate<Op / 8, W>(cursor);
    } else if constexpr (Op < 0x50) { // INC, DEC
        // Opcodes 48h-4Fh decrement, 40h-47h increment.
        regs_.SetDword(kReg, IncDec<W>(regs_.Dword(kReg), Op >= 0x48));
    } else if constexpr (Op < 0x58) {
        Push32(regs_.Dword(kReg)); // a 386 pushes ESP as it was before
    } else if constexpr (Op < 0x60) {
        const W value = Pop32();
        // Written after the pop, so POP ESP leaves ESP equal to the popped value rather than the
        // incremented pointer.
        regs_.SetDword(kReg, value); // POP ESP keeps the value popped
    } else if constexpr (Op == 0x69 || Op == 0x6B) {
        DecodeModRm(cursor);
        const W factor = ReadRm<W>();
        // 6Bh sign-extends a byte immediate to 32 bits, and 69h takes a full dword.
        const W immediate = Op == 0x6B ? static_cast<W>(static_cast<int8_t>(Fetch8(cursor))) : Fetch32(cursor);
        // MultiplyRegister takes the factor, the immediate and the destination register number;
        // only the operands are formed here.
        MultiplyRegister<W>(factor, immediate, RegField());
    } else if constexpr (Op == 0x81 || Op == 0x83) {
        Group1<W>(cursor, Op == 0x83);
    } else if constexpr (Op == 0x85) {
        DecodeModRm(cursor);
        Logic<W>(ReadRm<W>() & regs_.Dword(RegField()));
    } else if constexpr (Op == 0x89) {
        DecodeModRm(cursor);
        WriteRm<W>(regs_.Dword(RegField()));
    } else if constexpr (Op == 0x8B) {
        DecodeModRm(cursor);
        regs_.SetDword(RegField(), ReadRm<W>());
    } else if constexpr (Op == 0x99) { // CDQ
        // EDX becomes all ones or zero from bit 31 of EAX, read as bit 15 of regs_.high[AX].
        regs_.SetDword(DX, (regs_.high[AX] & 0x8000) != 0 ? ~W{0} : W{0});
    } else if constexpr (Op == 0xA1) {
        // The address is a 16-bit offset from the instruction, in the data segment.
        regs_.SetDword(AX, Read32(DataSegmentBase(), Fetch16(cursor), Limit::Data));
    } else if constexpr (Op == 0xA3) {
        Write32(DataSegmentBase(), Fetch16(cursor), regs_.Dword(AX), Limit::Data);
    } else if constexpr (Op == 0xA9) {
        Logic<W>(regs_.Dword(AX) & Fetch32(cursor));
    } else if constexpr (Op >= 0xB8 && Op <= 0xBF) {
        regs_.SetDword(kReg, Fetch32(cursor));
    } else if constexpr (Op == 0xC7) {
        DecodeModRm(cursor);
        WriteRm<W>(Fetch32(cursor));
    } else { // C1, D1, D3: shifts and rotates by an immediate, by one, by CL
        DecodeModRm(cursor);
        // The count is masked to 5 bits for C1h and D3h; D1h always shifts by one.
        const unsigned count = Op == 0xC1 ? Fetch8(cursor) & 0x1F : Op == 0xD1 ? 1 : regs_.Byte(CL) & 0x1F;
        Group2<W>(count);
    }
    return cursor.ip;
}

// Builds the 256-entry handler table at compile time. Each opcode for which
// kHasOperandSize32Handler holds gets a pointer to its own instantiation of
// OperandSize32Instruction, and every other opcode gets nullptr.
template <std::size_t... Op>
constexpr std::array<Cpu::OperandSize32Handler, 256> Cpu::OperandSize32Table(std::index_sequence<Op...>) {
    auto handlerOf = []<uint8_t Code>() -> OperandSize32Handler {
        if constexpr (kHasOperandSize32Handler<Code>) {
            return &Cpu::OperandSize32Instruction<Code>;
        } else {
            return nullptr;
        }
    };
    return {handlerOf.template operator()<static_cast<uint8_t>(Op)>()...};
}

// Built once from the index sequence 0-255, so it can be indexed with any byte.
const std::array<Cpu::OperandSize32Handler, 256> Cpu::kOperandSize32Handlers =
    OperandSize32Table(std::make_index_sequence<256>());

// Runs up to count instructions and returns how many were started. The cursor carries the code
// base and ip locally, and regs_.ip is written only by save(). The loop returns early on a host
// call, HLT, a coprocessor error, TF set after POPF or IRET, and any exit_ other than BudgetSpent
// left by extended code.
uint64_t Cpu::ExecuteBlock(uint64_t count) {
    Cursor cursor = LoadCursor();
    // Out-of-line code works on regs_: hand the cursor over, and take it back
    // (CS may have changed) when it returns.
    auto save = [&] { regs_.ip = cursor.ip; };
    // Rebuilds the cursor from regs_, picking up any new CS base and IP.
    auto reload = [&] { cursor = LoadCursor(); };
    uint64_t done = 0;
    while (done < count) {
        // Counted before execution, so an early return includes the instruction that stopped the
        // block, and a faulting instruction is counted too.
        ++done;
        const uint16_t start = cursor.ip;
        // Prefix state is reset per instruction. Prefix bytes jump back to nextByte within the
        // same iteration, so a prefix and its instruction count as one.
        segOverride_ = kNoOverride;
        repeat_ = Repeat::None;
        // A 386's fault at the end of a segment unwinds to here, from an
        // access that reached it: the instruction has changed nothing.
        try {
            // Only starts above kLastStartBelowCodeEnd can reach the end of the code segment, so
            // CheckCodeEnd runs only for those.
            if (start > kLastStartBelowCodeEnd) [[unlikely]] {
                CheckCodeEnd(start);
            }
        nextByte:
            const uint8_t op = Fetch8(cursor);
            // The opcode table keeps its groups of case labels on shared lines.
            // clang-format off
            switch (op) {
            // Arithmetic and logic, in the eight forms of each operation.
            case 0x00: AluRmReg<0, uint8_t>(cursor); break;
            // Opcodes 00h-3Dh: bits 3-5 give the ALU operation and the low three bits the form.
            // 0/1 is rm,reg for byte/word, 2/3 is reg,rm, and 4/5 is the accumulator with an
            // immediate. For example 2Bh is operation 5 (SUB) in the word reg,rm form.
            case 0x01: AluRmReg<0, uint16_t>(cursor); break;
            case 0x02: AluRegRm<0, uint8_t>(cursor); break;
            case 0x03: AluRegRm<0, uint16_t>(cursor); break;
            case 0x04: AluAccumulatorImmediate<0, uint8_t>(cursor); break;
            case 0x05: AluAccumulatorImmediate<0, uint16_t>(cursor); break;
            case 0x08: AluRmReg<1, uint8_t>(cursor); break;
            case 0x09: AluRmReg<1, uint16_t>(cursor); break;
            case 0x0A: AluRegRm<1, uint8_t>(cursor); break;
            case 0x0B: AluRegRm<1, uint16_t>(cursor); break;
            case 0x0C: AluAccumulatorImmediate<1, uint8_t>(cursor); break;
            case 0x0D: AluAccumulatorImmediate<1, uint16_t>(cursor); break;
            case 0x10: AluRmReg<2, uint8_t>(cursor); break;
            case 0x11: AluRmReg<2, uint16_t>(cursor); break;
            case 0x12: AluRegRm<2, uint8_t>(cursor); break;
            case 0x13: AluRegRm<2, uint16_t>(cursor); break;
            case 0x14: AluAccumulatorImmediate<2, uint8_t>(cursor); break;
            case 0x15: AluAccumulatorImmediate<2, uint16_t>(cursor); break;
            case 0x18: AluRmReg<3, uint8_t>(cursor); break;
            case 0x19: AluRmReg<3, uint16_t>(cursor); break;
            case 0x1A: AluRegRm<3, uint8_t>(cursor); break;
            case 0x1B: AluRegRm<3, uint16_t>(cursor); break;
            case 0x1C: AluAccumulatorImmediate<3, uint8_t>(cursor); break;
            case 0x1D: AluAccumulatorImmediate<3, uint16_t>(cursor); break;
            case 0x20: AluRmReg<4, uint8_t>(cursor); break;
            case 0x21: AluRmReg<4, uint16_t>(cursor); break;
            case 0x22: AluRegRm<4, uint8_t>(cursor); break;
            case 0x23: AluRegRm<4, uint16_t>(cursor); break;
            case 0x24: AluAccumulatorImmediate<4, uint8_t>(cursor); break;
            case 0x25: AluAccumulatorImmediate<4, uint16_t>(cursor); break;
            case 0x28: AluRmReg<5, uint8_t>(cursor); break;
            case 0x29: AluRmReg<5, uint16_t>(cursor); break;
            case 0x2A: AluRegRm<5, uint8_t>(cursor); break;
            case 0x2B: AluRegRm<5, uint16_t>(cursor); break;
            case 0x2C: AluAccumulatorImmediate<5, uint8_t>(cursor); break;
            case 0x2D: AluAccumulatorImmediate<5, uint16_t>(cursor); break;
            case 0x30: AluRmReg<6, uint8_t>(cursor); break;
            case 0x31: AluRmReg<6, uint16_t>(cursor); break;
            case 0x32: AluRegRm<6, uint8_t>(cursor); break;
            case 0x33: AluRegRm<6, uint16_t>(cursor); break;
            case 0x34: AluAccumulatorImmediate<6, uint8_t>(cursor); break;
            case 0x35: AluAccumulatorImmediate<6, uint16_t>(cursor); break;
            case 0x38: AluRmReg<7, uint8_t>(cursor); break;
            case 0x39: AluRmReg<7, uint16_t>(cursor); break;
            case 0x3A: AluRegRm<7, uint8_t>(cursor); break;
            case 0x3B: AluRegRm<7, uint16_t>(cursor); break;
            case 0x3C: AluAccumulatorImmediate<7, uint8_t>(cursor); break;
            case 0x3D: AluAccumulatorImmediate<7, uint16_t>(cursor); break;

            // Segment registers on the stack.
            case 0x06: Push(regs_.segment[ES]); break;
            case 0x0E: Push(regs_.segment[CS]); break;
            case 0x16: Push(regs_.segment[SS]); break;
            case 0x1E: Push(regs_.segment[DS]); break;
            // Only ES, SS and DS can be popped here; 0Fh is handled separately below.
            case 0x07: regs_.segment[ES] = Pop(); break;
            case 0x17: regs_.segment[SS] = Pop(); break;
            case 0x1F: regs_.segment[DS] = Pop(); break;

            // 0Fh has several meanings. In the host segment, followed by kHostTrapSecondByte, it
            // is a host call. On an 8086 it is POP CS, on an 80186 an invalid opcode, and from the
            // 386 on the start of a two-byte opcode.
            case 0x0F:
                // Read8 only peeks at the second byte; the cursor advances only once it matches.
                if (regs_.segment[CS] == kHostSegment && Read8(cursor.base, cursor.ip) == kHostTrapSecondByte) {
                    ++cursor.ip;
                    // The byte after the trap byte is the call number. The cursor is past it when
                    // saved, so execution resumes after the call.
                    hostCall_ = Fetch8(cursor);
                    exit_ = StopReason::HostCall;
                    save();
                    return done;
                }
                if (model_ == CpuModel::I8086) { // POP CS
                    regs_.segment[CS] = Pop();
                    // Only the code base is refreshed, because execution continues at the current
                    // ip in the new segment.
                    cursor.base = SegmentBase(CS);
                    break;
                }
                save();
                if (model_ < CpuModel::I80386) {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                    break;
                }
                ExecuteExtended(start, op);
                reload();
                // Extended code may stop the machine, and a set TF means each instruction must
                // return to the caller, so the block ends here in either case.
                if (exit_ != StopReason::BudgetSpent || (flags_ & flag::TF) != 0) {
                    return done;
                }
                break;

            // Prefixes: they belong to the instruction that follows.
            case 0x26: segOverride_ = ES; goto nextByte;
            case 0x2E: segOverride_ = CS; goto nextByte;
            case 0x36: segOverride_ = SS; goto nextByte;
            case 0x3E: segOverride_ = DS; goto nextByte;
            // LOCK (F0h) and F1h have no effect here; decoding simply moves to the next byte.
            case 0xF0:
            case 0xF1: goto nextByte;
            // REPNE and REP are recorded in repeat_ for the string instructions, which read it.
            case 0xF2: repeat_ = Repeat::WhileNotEqual; goto nextByte;
            case 0xF3: repeat_ = Repeat::WhileEqual; goto nextByte;

            case 0x27:
            case 0x2F:
            case 0x37:
            case 0x3F: DecimalAdjust(op); break;

            case 0x40: case 0x41: case 0x42: case 0x43:
            case 0x44: case 0x45: case 0x46: case 0x47:
                // The second argument of IncDec chooses the direction: false increments, true
                // decrements.
                regs_.word[op & 7] = IncDec<uint16_t>(regs_.word[op & 7], false);
                break;
            case 0x48: case 0x49: case 0x4A: case 0x4B:
            case 0x4C: case 0x4D: case 0x4E: case 0x4F:
                regs_.word[op & 7] = IncDec<uint16_t>(regs_.word[op & 7], true);
                break;

            case 0x54: // the 8086 and 80186 push SP as it is after the decrement
                if (model_ >= CpuModel::I80386) {
                    Push(regs_.word[SP]);
                    break;
                }
                // The value written is the decremented SP; for example SP=0100h stores 00FEh at
                // SS:00FEh.
                regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] - 2);
                Write16(SegmentBase(SS), regs_.word[SP], regs_.word[SP], Limit::Stack);
                break;
            case 0x50: case 0x51: case 0x52: case 0x53:
            case 0x55: case 0x56: case 0x57:
                Push(regs_.word[op & 7]);
                break;
            case 0x58: case 0x59: case 0x5A: case 0x5B:
            case 0x5C: case 0x5D: case 0x5E: case 0x5F:
                regs_.word[op & 7] = Pop();
                break;

            // 80186 additions.
            case 0x60: { // PUSHA
                // On an 8086, this and the other 80186 opcodes go to Execute8086Alias.
                if (model_ == CpuModel::I8086) goto as8086;
                // The run check covers all 16 bytes the eight pushes take.
                CheckStackRun(16, true);
                const uint16_t sp = regs_.word[SP];
                for (unsigned r = AX; r <= DI; ++r) {
                    // The SP pushed is the value taken before the first push, not the one that
                    // changes while pushing.
                    Push(r == SP ? sp : regs_.word[r]);
                }
                break;
            }
            // clang-format on
            case 0x61: // POPA: the saved SP is skipped
                if (model_ == CpuModel::I8086) goto as8086;
                CheckStackRun(16, false);
                // Pops run from DI down to AX, the reverse of PUSHA, and the SP slot is read but
                // dropped; SP ends where the eight pops leave it.
                for (int r = DI; r >= AX; --r) {
                    const uint16_t value = Pop();
                    if (r != SP) {
                        regs_.word[r] = value;
                    }
                }
                break;
            case 0x62:
                if (model_ == CpuModel::I8086) goto as8086;
                save();
                // Bound runs out of line on regs_, so the cursor is saved before and reloaded
                // after, in case it raised an interrupt.
                Bound(start);
                reload();
                break;
            case 0x68:
                if (model_ == CpuModel::I8086) goto as8086;
                Push(Fetch16(cursor));
                break;
            case 0x69:
                if (model_ == CpuModel::I8086) goto as8086;
                ImulImmediate(cursor, false);
                break;
            case 0x6A:
                if (model_ == CpuModel::I8086) goto as8086;
                // The byte is sign-extended, so 80h pushes FF80h.
                Push(static_cast<uint16_t>(static_cast<int8_t>(Fetch8(cursor))));
                break;
            case 0x6B:
                if (model_ == CpuModel::I8086) goto as8086;
                ImulImmediate(cursor, true);
                break;
            case 0x6C:
            case 0x6E:
                if (model_ == CpuModel::I8086) goto as8086;
                // INS and OUTS go to StringInstruction, whether repeated or not.
                StringInstruction<uint8_t>(op);
                break;
            case 0x6D:
            case 0x6F:
                if (model_ == CpuModel::I8086) goto as8086;
                StringInstruction<uint16_t>(op);
                break;

            case 0x70: JumpShort(cursor, OF()); break;
            case 0x71: JumpShort(cursor, !OF()); break;
            case 0x72: JumpShort(cursor, CF()); break;
            case 0x73: JumpShort(cursor, !CF()); break;
            case 0x74: JumpShort(cursor, ZF()); break;
            case 0x75: JumpShort(cursor, !ZF()); break;
            // JBE and JA test CF or ZF; the signed forms below compare SF with OF.
            case 0x76: JumpShort(cursor, CF() || ZF()); break;
            case 0x77: JumpShort(cursor, !CF() && !ZF()); break;
            case 0x78: JumpShort(cursor, SF()); break;
            case 0x79: JumpShort(cursor, !SF()); break;
            case 0x7A: JumpShort(cursor, PF()); break;
            case 0x7B: JumpShort(cursor, !PF()); break;
            case 0x7C: JumpShort(cursor, SF() != OF()); break;
            case 0x7D: JumpShort(cursor, SF() == OF()); break;
            case 0x7E: JumpShort(cursor, ZF() || SF() != OF()); break;
            case 0x7F: JumpShort(cursor, !ZF() && SF() == OF()); break;

            case 0x80:
            // 82h is an alias of 80h, with a byte immediate.
            case 0x82: Group1<uint8_t>(cursor, false); break;
            case 0x81: Group1<uint16_t>(cursor, false); break;
            case 0x83: Group1<uint16_t>(cursor, true); break;

            case 0x84:
                DecodeModRm(cursor);
                // TEST: Logic sets the flags from the AND, and nothing is written back.
                Logic<uint8_t>(static_cast<uint8_t>(ReadRm8() & regs_.Byte(RegField())));
                break;
            case 0x85:
                DecodeModRm(cursor);
                Logic<uint16_t>(static_cast<uint16_t>(ReadRm16() & regs_.word[RegField()]));
                break;
            case 0x86: {
                DecodeModRm(cursor);
                // XCHG reads the ModRM operand before writing it, so the register then receives
                // the old value.
                const uint8_t value = ReadRm8();
                WriteRm8(regs_.Byte(RegField()));
                regs_.SetByte(RegField(), value);
                break;
            }
            case 0x87: {
                DecodeModRm(cursor);
                const uint16_t value = ReadRm16();
                WriteRm16(regs_.word[RegField()]);
                regs_.word[RegField()] = value;
                break;
            }
            case 0x88:
                DecodeModRm(cursor);
                WriteRm8(regs_.Byte(RegField()));
                break;
            case 0x89:
                DecodeModRm(cursor);
                WriteRm16(regs_.word[RegField()]);
                break;
            case 0x8A:
                DecodeModRm(cursor);
                regs_.SetByte(RegField(), ReadRm8());
                break;
            case 0x8B:
                DecodeModRm(cursor);
                regs_.word[RegField()] = ReadRm16();
                break;
            case 0x8C: // the 8086 and 80186 decode only two bits of the segment number
                DecodeModRm(cursor);
                if (model_ < CpuModel::I80386) {
                    // Reg fields 4-7 fold onto segment registers 0-3.
                    WriteRm16(regs_.segment[RegField() & 3]);
                } else if (RegField() < 6) {
                    // From the 386, reg fields 0-5 are valid and 6 or 7 raises invalid opcode.
                    WriteRm16(regs_.segment[RegField()]);
                } else {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                }
                break;
            case 0x8D:
                DecodeModRm(cursor);
                // LEA needs a memory form; it stores only eaOffset_, and the segment is ignored.
                if (OperandIsRegister()) {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                    break;
                }
                regs_.word[RegField()] = eaOffset_;
                break;
            case 0x8E:
                DecodeModRm(cursor);
                if (model_ < CpuModel::I80386) {
                    // Before the 386, the register written may be CS, so the code base is
                    // refreshed while ip stays. From the 386, CS and fields 6-7 raise invalid
                    // opcode instead.
                    regs_.segment[RegField() & 3] = ReadRm16();
                    cursor.base = SegmentBase(CS);
                } else if (RegField() < 6 && RegField() != CS) {
                    regs_.segment[RegField()] = ReadRm16();
                } else {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                }
                break;
            case 0x8F:
                DecodeModRm(cursor);
                // Only reg field 0 is a valid POP here.
                if (RegField() != 0) {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                    break;
                }
                if (OperandIsRegister()) {
                    WriteRm16(Pop()); // POP SP keeps the value popped
                } else {
                    // Written before SP moves, so a destination that faults leaves SP as it was.
                    WriteRm16(Read16(SegmentBase(SS), regs_.word[SP], Limit::Stack));
                    // SP moves by two only after the write has succeeded.
                    regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + 2);
                }
                break;

            // 90h (XCHG AX,AX) changes nothing.
            case 0x90: break;
            case 0x91:
            case 0x92:
            case 0x93:
            case 0x94:
            case 0x95:
            case 0x96:
            case 0x97: {
                const uint16_t value = regs_.word[op & 7];
                regs_.word[op & 7] = regs_.word[AX];
                regs_.word[AX] = value;
                break;
            }
            // CBW widens AL by sign, so 80h gives AX=FF80h; CWD below fills DX from bit 15 of AX.
            case 0x98: regs_.word[AX] = static_cast<uint16_t>(static_cast<int8_t>(regs_.Byte(AL))); break;
            case 0x99: regs_.word[DX] = (regs_.word[AX] & 0x8000) != 0 ? 0xFFFF : 0; break;
            // Far call: the offset and the segment are fetched first. The run check covers the two
            // pushes, which store CS and the ip past the instruction, before the new CS is loaded.
            case 0x9A: {
                const uint16_t offset = Fetch16(cursor);
                const uint16_t segment = Fetch16(cursor);
                CheckStackRun(4, true);
                Push(regs_.segment[CS]);
                Push(cursor.ip);
                regs_.segment[CS] = segment;
                cursor = LoadCursor();
                cursor.ip = offset;
                break;
            }
            case 0x9B: // WAIT
                // With no coprocessor, WAIT does nothing. When the wait fails, ip returns to the
                // start so WAIT runs again on resume.
                if (fpu_ != nullptr && !CoprocessorWait()) {
                    cursor.ip = start;
                    save();
                    return done;
                }
                break;
            case 0x9C: Push(Flags()); break;
            case 0x9D:
                SetFlags(Pop());
                // After POPF sets TF, the block ends so the caller can act on the trap flag.
                if ((flags_ & flag::TF) != 0) {
                    save();
                    return done;
                }
                break;
            case 0x9E:
                // Materialize first settles the lazy flags, so the high byte kept is current. Then
                // AH replaces the low byte and the result is normalized.
                Materialize();
                flags_ = NormalizedFlags(static_cast<uint16_t>((flags_ & 0xFF00) | regs_.Byte(AH)));
                break;
            // LAHF copies the low byte of the full flags.
            case 0x9F: regs_.SetByte(AH, static_cast<uint8_t>(Flags())); break;

            // These forms take a 16-bit address from the instruction, in the data segment.
            case 0xA0: regs_.SetByte(AL, Read8(DataSegmentBase(), Fetch16(cursor))); break;
            case 0xA1: regs_.word[AX] = Read16(DataSegmentBase(), Fetch16(cursor), Limit::Data); break;
            case 0xA2: Write8(DataSegmentBase(), Fetch16(cursor), regs_.Byte(AL)); break;
            case 0xA3: Write16(DataSegmentBase(), Fetch16(cursor), regs_.word[AX], Limit::Data); break;
            case 0xA4: SingleString<0xA4, uint8_t>(); break;
            case 0xA5: SingleString<0xA5, uint16_t>(); break;
            // CMPS always goes to StringInstruction, repeated or not.
            case 0xA6: StringInstruction<uint8_t>(0xA6); break;
            case 0xA7: StringInstruction<uint16_t>(0xA7); break;
            case 0xAA: SingleString<0xAA, uint8_t>(); break;
            case 0xAB: SingleString<0xAB, uint16_t>(); break;
            case 0xAC: SingleString<0xAC, uint8_t>(); break;
            case 0xAD: SingleString<0xAD, uint16_t>(); break;
            case 0xAE: SingleString<0xAE, uint8_t>(); break;
            case 0xAF: SingleString<0xAF, uint16_t>(); break;
            case 0xA8: Logic<uint8_t>(static_cast<uint8_t>(regs_.Byte(AL) & Fetch8(cursor))); break;
            case 0xA9: Logic<uint16_t>(static_cast<uint16_t>(regs_.word[AX] & Fetch16(cursor))); break;

            case 0xB0:
            case 0xB1:
            case 0xB2:
            case 0xB3:
            case 0xB4:
            case 0xB5:
            case 0xB6:
            // Register numbers come from the low three bits of the opcode, in byte and then word
            // numbering.
            case 0xB7: regs_.SetByte(op & 7, Fetch8(cursor)); break;
            case 0xB8:
            case 0xB9:
            case 0xBA:
            case 0xBB:
            case 0xBC:
            case 0xBD:
            case 0xBE:
            case 0xBF: regs_.word[op & 7] = Fetch16(cursor); break;

            case 0xC0:
                if (model_ == CpuModel::I8086) goto as8086;
                DecodeModRm(cursor);
                // Immediate counts are masked to 5 bits here, while D2h and D3h use
                // shiftCountMask_.
                Group2<uint8_t>(Fetch8(cursor) & 0x1F);
                break;
            case 0xC1:
                if (model_ == CpuModel::I8086) goto as8086;
                DecodeModRm(cursor);
                Group2<uint16_t>(Fetch8(cursor) & 0x1F);
                break;
            case 0xC2: {
                const uint16_t release = Fetch16(cursor);
                cursor.ip = Pop();
                // The release is added after the pop: SP=0100h with RET 4 gives 0102h, then 0106h.
                regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + release);
                break;
            }
            case 0xC3: cursor.ip = Pop(); break;
            case 0xC4:
            case 0xC5: {
                DecodeModRm(cursor);
                // LES and LDS need a memory operand; the low word of the pointer is the offset and
                // the high word the segment.
                if (OperandIsRegister()) {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                    break;
                }
                const uint32_t pointer = Read32(eaBase_, eaOffset_, Limit::Operand);
                regs_.word[RegField()] = static_cast<uint16_t>(pointer);
                regs_.segment[op == 0xC4 ? ES : DS] = static_cast<uint16_t>(pointer >> 16);
                break;
            }
            case 0xC6:
                DecodeModRm(cursor);
                WriteRm8(Fetch8(cursor));
                break; // the 8086 ignores the reg field
            case 0xC7:
                DecodeModRm(cursor);
                WriteRm16(Fetch16(cursor));
                break;
            case 0xC8:
                if (model_ == CpuModel::I8086) goto as8086;
                save();
                Enter();
                reload();
                break;
            case 0xC9:
                if (model_ == CpuModel::I8086) goto as8086;
                { // read before SP moves, so that a fault leaves SP as it was
                    const uint16_t frame = regs_.word[BP];
                    regs_.word[BP] = Read16(SegmentBase(SS), frame, Limit::Stack);
                    // SP becomes the old BP plus two, past the saved BP just read.
                    regs_.word[SP] = static_cast<uint16_t>(frame + 2);
                    break;
                }
            case 0xCA: {
                const uint16_t release = Fetch16(cursor);
                // Both pops are covered by one run check before either runs; the release is added
                // after them.
                CheckStackRun(4, false);
                const uint16_t offset = Pop();
                regs_.segment[CS] = Pop();
                regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + release);
                cursor = LoadCursor();
                cursor.ip = offset;
                break;
            }
            case 0xCB: {
                CheckStackRun(4, false);
                const uint16_t offset = Pop();
                regs_.segment[CS] = Pop();
                cursor = LoadCursor();
                cursor.ip = offset;
                break;
            }
            case 0xCC:
                save();
                // INT 3 and INT n run out of line with the ip after the instruction saved, so that
                // is the return address.
                Interrupt(3);
                reload();
                break;
            case 0xCD: {
                const uint8_t vector = Fetch8(cursor);
                save();
                Interrupt(vector);
                reload();
                break;
            }
            case 0xCE:
                // INTO interrupts only when OF is set; otherwise it does nothing.
                if (OF()) {
                    save();
                    Interrupt(kOverflowVector);
                    reload();
                }
                break;
            case 0xCF: {
                // IRET pops IP, then CS, then FLAGS, and the run check covers all six bytes.
                CheckStackRun(6, false);
                const uint16_t offset = Pop();
                regs_.segment[CS] = Pop();
                SetFlags(Pop());
                cursor = LoadCursor();
                cursor.ip = offset;
                // As with POPF, the block ends when the restored flags have TF set.
                if ((flags_ & flag::TF) != 0) {
                    save();
                    return done;
                }
                break;
            }

            case 0xD0:
                DecodeModRm(cursor);
                Group2<uint8_t>(1);
                break;
            case 0xD1:
                DecodeModRm(cursor);
                Group2<uint16_t>(1);
                break;
            case 0xD2:
                DecodeModRm(cursor);
                // The CL count is masked with shiftCountMask_ rather than a fixed 1Fh.
                Group2<uint8_t>(regs_.Byte(CL) & shiftCountMask_);
                break;
            case 0xD3:
                DecodeModRm(cursor);
                Group2<uint16_t>(regs_.Byte(CL) & shiftCountMask_);
                break;
            case 0xD4: {
                const uint8_t base = Fetch8(cursor);
                save();
                // AAM gets the instruction start in case it raises a fault, and runs on saved
                // registers.
                AsciiAdjustMultiply(base, start);
                reload();
                break;
            }
            case 0xD5: AsciiAdjustDivide(Fetch8(cursor)); break;
            // AL becomes FFh when CF is set and 00h otherwise, and the flags are unchanged.
            case 0xD6: regs_.SetByte(AL, CF() ? 0xFF : 0x00); break; // SALC
            case 0xD7:
                // AL is added without sign to BX and the sum wraps at 16 bits.
                regs_.SetByte(AL, Read8(DataSegmentBase(), static_cast<uint16_t>(regs_.word[BX] + regs_.Byte(AL))));
                break;
            case 0xD8:
            case 0xD9:
            case 0xDA:
            case 0xDB:
            case 0xDC:
            case 0xDD:
            case 0xDE:
            case 0xDF:
                DecodeModRm(cursor); // without a coprocessor, nothing more
                // When Escape reports a coprocessor error, ip returns to the escape instruction
                // and the block ends.
                if (fpu_ != nullptr && !Escape(op, start)) {
                    cursor.ip = start;
                    save();
                    return done;
                }
                break;

            case 0xE0: { // LOOPNE
                const auto displacement = static_cast<int8_t>(Fetch8(cursor));
                // CX is decremented before the test and the flags are not touched: CX=1 falls
                // through, while CX=0 wraps to FFFFh and can jump.
                const uint16_t cx = --regs_.word[CX];
                if (cx != 0 && !ZF()) {
                    cursor.ip = static_cast<uint16_t>(cursor.ip + displacement);
                }
                break;
            }
            case 0xE1: { // LOOPE
                const auto displacement = static_cast<int8_t>(Fetch8(cursor));
                const uint16_t cx = --regs_.word[CX];
                if (cx != 0 && ZF()) {
                    cursor.ip = static_cast<uint16_t>(cursor.ip + displacement);
                }
                break;
            }
            case 0xE2: { // LOOP
                const auto displacement = static_cast<int8_t>(Fetch8(cursor));
                if (--regs_.word[CX] != 0) {
                    cursor.ip = static_cast<uint16_t>(cursor.ip + displacement);
                }
                break;
            }
            // JCXZ tests CX without changing it.
            case 0xE3: JumpShort(cursor, regs_.word[CX] == 0); break;
            case 0xE4: regs_.SetByte(AL, PortIn8(Fetch8(cursor))); break;
            case 0xE5: regs_.word[AX] = PortIn16(Fetch8(cursor)); break;
            case 0xE6: PortOut8(Fetch8(cursor), regs_.Byte(AL)); break;
            case 0xE7: PortOut16(Fetch8(cursor), regs_.word[AX]); break;
            case 0xE8: {
                const uint16_t displacement = Fetch16(cursor);
                // The pushed return address is the ip past the displacement, and the target wraps
                // in 16 bits.
                Push(cursor.ip);
                cursor.ip = static_cast<uint16_t>(cursor.ip + displacement);
                break;
            }
            case 0xE9: {
                const uint16_t displacement = Fetch16(cursor);
                // The relative target is the ip past the instruction plus the displacement,
                // wrapping in 16 bits.
                cursor.ip = static_cast<uint16_t>(cursor.ip + displacement);
                break;
            }
            case 0xEA: {
                const uint16_t offset = Fetch16(cursor);
                regs_.segment[CS] = Fetch16(cursor);
                // Far jump: the new CS is stored before LoadCursor, which picks up its base; then
                // the fetched offset becomes ip.
                cursor = LoadCursor();
                cursor.ip = offset;
                break;
            }
            case 0xEB: JumpShort(cursor, true); break;
            case 0xEC: regs_.SetByte(AL, PortIn8(regs_.word[DX])); break;
            case 0xED: regs_.word[AX] = PortIn16(regs_.word[DX]); break;
            case 0xEE: PortOut8(regs_.word[DX], regs_.Byte(AL)); break;
            case 0xEF: PortOut16(regs_.word[DX], regs_.word[AX]); break;

            case 0xF4:
                // The saved ip is past HLT, so execution resumes after it.
                halted_ = true;
                exit_ = StopReason::Halted;
                save();
                return done;
            // CMC flips CF through SetArithmeticFlags, which changes only the bits in its mask.
            case 0xF5: SetArithmeticFlags(flag::CF, CF() ? 0 : flag::CF); break;
            case 0xF6:
                DecodeModRm(cursor);
                save();
                // Group3 runs out of line on saved registers and gets the instruction start for
                // its faults.
                Group3<uint8_t>(start);
                reload();
                break;
            case 0xF7:
                DecodeModRm(cursor);
                save();
                Group3<uint16_t>(start);
                reload();
                break;
            case 0xF8: SetArithmeticFlags(flag::CF, 0); break;
            case 0xF9: SetArithmeticFlags(flag::CF, flag::CF); break;
            // IF and DF are written straight into flags_, while CF changes go through
            // SetArithmeticFlags.
            case 0xFA: flags_ &= static_cast<uint16_t>(~flag::IF); break;
            case 0xFB: flags_ |= flag::IF; break;
            case 0xFC: flags_ &= static_cast<uint16_t>(~flag::DF); break;
            case 0xFD: flags_ |= flag::DF; break;
            case 0xFE:
                DecodeModRm(cursor);
                // FEh allows only INC (0) and DEC (1) of a byte.
                if (RegField() > 1) {
                    RaiseFault(kInvalidOpcodeVector, start);
                    reload();
                    break;
                }
                WriteRm8(IncDec<uint8_t>(ReadRm8(), RegField() == 1));
                break;
            case 0xFF:
                DecodeModRm(cursor);
                Group5(cursor, start);
                break;

            case 0x66:
                // The common case, 66h alone before the opcode: the everyday
                // instructions to their own handlers, the rest straight to the
                // 32-bit table without the prefix loop.
                if (model_ >= CpuModel::I80386) {
                    // The byte after 66h is only peeked. A handler gets ip pointing at it and
                    // returns the ip after the whole instruction.
                    if (const OperandSize32Handler handler = kOperandSize32Handlers[Read8(cursor.base, cursor.ip)];
                        handler != nullptr) {
                        cursor.ip = (this->*handler)(cursor.base, cursor.ip);
                        break;
                    }
                }
                // A lone 66h before an opcode without a table entry goes to ExecuteOperandSize32.
                // When another prefix follows, it falls through to the general prefix path.
                if (model_ >= CpuModel::I80386 && !IsPrefixByte(Read8(cursor.base, cursor.ip))) {
                    save();
                    ExecuteOperandSize32(start);
                    reload();
                    if (exit_ != StopReason::BudgetSpent || (flags_ & flag::TF) != 0) {
                        return done;
                    }
                    break;
                }
                [[fallthrough]];
            case 0x64:
            case 0x65:
            case 0x67:
                // From the 386, FS, GS and the address-size prefix are handled by ExecuteExtended
                // with the start of the instruction.
                if (model_ >= CpuModel::I80386) {
                    save();
                    ExecuteExtended(start, op);
                    reload();
                    if (exit_ != StopReason::BudgetSpent || (flags_ & flag::TF) != 0) {
                        return done;
                    }
                    break;
                }
                [[fallthrough]];
            default: // 63..67 on an 80186; 63 on a 386, in real mode
                // Before the 386, an 8086 treats these bytes as aliases, while an 80186 raises
                // invalid opcode.
                if (model_ == CpuModel::I8086) goto as8086;
                RaiseFault(kInvalidOpcodeVector, start);
                reload();
                break;
            // Shared target of the goto jumps: the opcode is run with the 8086's meaning, out of
            // line.
            as8086:
                save();
                Execute8086Alias(op);
                reload();
                break;
            }
        } catch (const AddressFault& fault) {
            // The fault is raised with the instruction start, and the cursor is reloaded from the
            // registers that RaiseFault left.
            RaiseFault(fault.vector, start);
            reload();
        }
    }
    // A block that runs its full count stores the final ip here.
    save();
    return done;
}

// The reg field selects the operation: 0 INC, 1 DEC, 2 near CALL, 3 far CALL, 4 near JMP, 5 far
// JMP, 6 and 7 PUSH.
void Cpu::Group5(Cursor& cursor, uint16_t instructionStart) {
    switch (RegField()) {
    case 0: WriteRm16(IncDec<uint16_t>(ReadRm16(), false)); break;
    case 1: WriteRm16(IncDec<uint16_t>(ReadRm16(), true)); break;
    case 2: {
        // The target is read before the push, so the operand is taken with SP as it was.
        const uint16_t target = ReadRm16();
        Push(cursor.ip);
        cursor.ip = target;
        break;
    }
    case 3:
    case 5: {
        // Far forms need a memory operand; the low word of the pointer becomes ip and the high
        // word CS.
        if (OperandIsRegister()) {
            RaiseFault(kInvalidOpcodeVector, instructionStart);
            cursor = LoadCursor();
            break;
        }
        const uint32_t pointer = Read32(eaBase_, eaOffset_, Limit::Operand);
        const auto offset = static_cast<uint16_t>(pointer);
        const auto segment = static_cast<uint16_t>(pointer >> 16);
        if (RegField() == 3) {
            // Only the far call pushes a return address, CS first and then ip, after a run check
            // for both.
            CheckStackRun(4, true);
            Push(regs_.segment[CS]);
            Push(cursor.ip);
        }
        regs_.segment[CS] = segment;
        cursor = LoadCursor();
        cursor.ip = offset;
        break;
    }
    case 4: cursor.ip = ReadRm16(); break;
    default: // PUSH (7 is the 8086's alias of 6)
        // PUSH SP by ModRM stores the value after the decrement, for every model.
        if (OperandIsRegister() && RmField() == SP) {
            regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] - 2);
            Write16(SegmentBase(SS), regs_.word[SP], regs_.word[SP], Limit::Stack);
        } else {
            Push(ReadRm16());
        }
        break;
    }
}

} // namespace kestrel::dos
