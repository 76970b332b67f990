// The 386's general path: instructions with an operand-size (66h),
// address-size (67h), FS or GS prefix, and the two-byte opcodes. Unprefixed
// 16-bit code never comes here, so the hot path of ExecuteBlock stays as it
// is for every model; this one opcode table serves every operand and address
// size through the same templates the hot path uses.

#include "dos/cpu/address_fault.hpp"
#include "dos/cpu/cpu.hpp"
#include "dos/cpu/cpu_inline.hpp"
#include "util/x86/instruction_length.hpp"

namespace kestrel::dos {

namespace {

// Executes one real-mode instruction at 16- or 32-bit operand and address size, then commits IP or
// raises a fault at the instruction's start. ExecuteExtended consumes the run of prefixes, sets
// addressSize32_ and dispatches to one of four ExecuteSized instantiations chosen by operand and
// address size; ExecuteOperandSize32 enters the same table at 32-bit operand and 16-bit address
// size. Operand decoding leaves eaBase_, eaOffset_, eaOffset32_ and eaFaultVector_ for the read,
// write and limit helpers that follow it. An offset beyond 0xFFFF throws AddressFault, which both
// entry points catch to restore ESP; a false return from the table becomes an invalid-opcode
// fault.
template <typename W> using SignedOf = std::make_signed_t<W>;

} // namespace

// Decodes a 32-bit ModRM operand. A register operand (mod 3) returns at once with no effective
// address. Example: ModRM 44h with SIB 88h gives mod 1 and rm 4, so a SIB follows; index
// (88h>>3)&7 is ECX, scale 88h>>6 is 2, base is EAX, and the offset is EAX + (ECX<<2) + the
// sign-extended byte displacement.
void Cpu::DecodeModRm32(Cursor& cursor) {
    modrm_ = Fetch8(cursor);
    if (modrm_ >= 0xC0) {
        return;
    }
    const unsigned mod = modrm_ >> 6;
    unsigned segment = DS;
    uint32_t offset = 0;
    unsigned base = modrm_ & 7;
    if (base == 4) { // a SIB byte follows
        const uint8_t sib = Fetch8(cursor);
        const unsigned index = (sib >> 3) & 7;
        base = sib & 7;
        // Index 4 (ESP) means no index. The scale shifts the index left by 0 to 3, so it
        // multiplies by 1, 2, 4 or 8.
        offset = index == SP ? 0 : regs_.Dword(index) << (sib >> 6);
        // A SIB base of EBP with mod 0 means a bare 32-bit displacement with no base, so the
        // segment stays DS.
        if (base == BP && mod == 0) {
            offset += Fetch32(cursor);
        } else {
            offset += regs_.Dword(base);
            // ESP or EBP as the base selects SS by default; any other base selects DS.
            segment = base == SP || base == BP ? SS : DS;
        }
    } else if (base == BP && mod == 0) {
        offset = Fetch32(cursor);
    } else {
        offset = regs_.Dword(base);
        segment = base == BP ? SS : DS;
    }
    if (mod == 1) {
        // The byte displacement is sign-extended and wraps modulo 2^32: EBX=0 with a displacement
        // of -1 gives FFFFFFFFh, which the limit check later rejects.
        offset += static_cast<uint32_t>(static_cast<int8_t>(Fetch8(cursor)));
    } else if (mod == 2) {
        offset += Fetch32(cursor);
    }
    if (segOverride_ != kNoOverride) {
        segment = segOverride_;
    }
    // The full 32-bit offset is kept for the limit check and for LEA; the truncated word is what
    // memory accesses use.
    eaOffset32_ = offset;
    eaOffset_ = static_cast<uint16_t>(offset);
    eaBase_ = SegmentBase(segment);
    // The fault vector follows the segment actually used, so an SS override also gives a stack
    // fault.
    eaFaultVector_ = segment == SS ? kStackFaultVector : kGeneralProtectionVector;
}

// Only a memory operand with 32-bit addressing can exceed 0xFFFF. 16-bit address arithmetic
// already wraps inside the segment, so it never reaches this check.
void Cpu::CheckOffsetLimit() const {
    if (addressSize32_ && !OperandIsRegister() && eaOffset32_ > 0xFFFF) {
        throw AddressFault{eaFaultVector_};
    }
}

// op is the instruction's first byte, already fetched. Each loop pass takes one more byte until a
// non-prefix byte arrives. When a prefix kind repeats, the last one wins, and LOCK (F0h) is
// accepted and ignored.
void Cpu::ExecuteExtended(uint16_t instructionStart, uint8_t op) {
    Cursor cursor = LoadCursor();
    bool operand32 = false;
    bool address32 = false;
    for (;; op = Fetch8(cursor)) {
        if (op == 0x66) {
            operand32 = true;
        } else if (op == 0x67) {
            address32 = true;
        } else if (op == 0x64 || op == 0x65) {
            segOverride_ = op == 0x64 ? FS : GS;
        } else if ((op & 0xE7) == 0x26) { // ES CS SS DS
            // (op & E7h) == 26h matches only 26h, 2Eh, 36h and 3Eh, and (op >> 3) & 3 maps them to
            // 0, 1, 2 and 3. This relies on ES, CS, SS and DS being segment indices 0 to 3.
            segOverride_ = static_cast<uint8_t>((op >> 3) & 3);
        } else if (op == 0xF2 || op == 0xF3) {
            repeat_ = op == 0xF2 ? Repeat::WhileNotEqual : Repeat::WhileEqual;
        } else if (op != 0xF0) {
            break;
        }
        // A 386 refuses an instruction longer than 15 bytes; so no run of
        // prefixes can keep the processor inside one instruction.
        if (static_cast<uint16_t>(cursor.ip - instructionStart) >= kMaxInstructionLength) {
            RaiseFault(kGeneralProtectionVector, instructionStart);
            return;
        }
    }
    // CheckOffsetLimit reads addressSize32_. It is cleared again on every exit from the try block,
    // so later unprefixed instructions always see 16-bit addressing.
    addressSize32_ = address32;
    // A fault leaves ESP as it was before the instruction.
    const uint32_t stack = regs_.Dword(SP);
    bool defined = false;
    // Operand width and address size are template arguments, so each of the four combinations has
    // its own compiled copy of the opcode table.
    try {
        if (operand32) {
            defined = address32 ? ExecuteSized<uint32_t, true>(cursor, op, instructionStart)
                                : ExecuteSized<uint32_t, false>(cursor, op, instructionStart);
        } else {
            defined = address32 ? ExecuteSized<uint16_t, true>(cursor, op, instructionStart)
                                : ExecuteSized<uint16_t, false>(cursor, op, instructionStart);
        }
    } catch (const AddressFault& fault) {
        addressSize32_ = false;
        // Pops and pushes made before the fault are undone, so the handler sees the original ESP.
        regs_.SetDword(SP, stack);
        RaiseFault(fault.vector, instructionStart);
        return;
    }
    addressSize32_ = false;
    // false means the byte pattern is undefined in this mode, not that the instruction failed.
    if (!defined) {
        RaiseFault(kInvalidOpcodeVector, instructionStart);
        return;
    }
    // IP is committed only on success; the fault paths return before this line and leave IP to
    // RaiseFault.
    regs_.ip = cursor.ip;
}

// Runs the same opcode table at 32-bit operand and 16-bit address size without a prefix loop. The
// opcode is fetched here, and addressSize32_ is left unchanged.
void Cpu::ExecuteOperandSize32(uint16_t instructionStart) {
    Cursor cursor = LoadCursor();
    const uint8_t op = Fetch8(cursor);
    const uint32_t stack = regs_.Dword(SP);
    bool defined = false;
    try {
        defined = ExecuteSized<uint32_t, false>(cursor, op, instructionStart);
    } catch (const AddressFault& fault) {
        regs_.SetDword(SP, stack);
        RaiseFault(fault.vector, instructionStart);
        return;
    }
    if (!defined) {
        RaiseFault(kInvalidOpcodeVector, instructionStart);
        return;
    }
    regs_.ip = cursor.ip;
}

// The cursor advances over each byte the instruction consumes and becomes the committed IP
// afterwards. The function returns false for undefined encodings and true otherwise, including
// when it raised a fault itself.
template <typename W, bool A32> bool Cpu::ExecuteSized(Cursor& cursor, uint8_t op, uint16_t instructionStart) {
    constexpr bool k32 = sizeof(W) == 4;
    // A memory operand, decoded and checked against the segment's limit.
    auto decode = [&] { DecodeOperand<A32>(cursor); };
    // Out-of-line helpers work on regs_.
    auto call = [&](auto&& work) {
        // Helpers that may change CS:IP, such as interrupts, need the current IP before they run.
        // The cursor is reloaded afterwards so that the caller commits whatever IP they left.
        regs_.ip = cursor.ip;
        work();
        cursor = LoadCursor();
    };
    // Transfers check their target before they change anything else.
    auto jumpTo = [&](W target) { cursor.ip = CodeOffset<W>(target); };
    // The offset is checked before CS is written, so a faulting far transfer leaves CS unchanged.
    auto farJump = [&](uint16_t segment, W offset) {
        const uint16_t ip = CodeOffset<W>(offset);
        regs_.segment[CS] = segment;
        cursor = LoadCursor();
        cursor.ip = ip;
    };
    // A short jump at the operand size: EIP + the displacement.
    auto jumpShort = [&](bool condition) {
        // The displacement is sign-extended to W, so with 16-bit operands the target wraps within
        // the 64K code segment.
        const auto displacement = static_cast<W>(static_cast<int8_t>(Fetch8(cursor)));
        JumpRelative<W>(cursor, displacement, condition);
    };
    // The count register follows the address size, not the operand size: with a 67h prefix, LOOP
    // and JCXZ use ECX.
    auto counter = [&]() -> uint32_t { return A32 ? regs_.Dword(CX) : regs_.word[CX]; };
    auto setCounter = [&](uint32_t value) {
        if constexpr (A32) {
            regs_.SetDword(CX, value);
        } else {
            regs_.word[CX] = static_cast<uint16_t>(value);
        }
    };
    // The moffs form has no ModRM byte, so its offset is checked here: a 32-bit offset above
    // 0xFFFF faults, and the vector depends on whether SS overrides the segment.
    auto directOffset = [&]() -> uint16_t {
        if constexpr (A32) {
            const uint32_t offset = Fetch32(cursor);
            if (offset > 0xFFFF) {
                throw AddressFault{segOverride_ == SS ? kStackFaultVector : kGeneralProtectionVector};
            }
            return static_cast<uint16_t>(offset);
        } else {
            return Fetch16(cursor);
        }
    };
    auto readMemory = [&](uint32_t base, uint16_t offset, Limit limit) -> W {
        if constexpr (k32) {
            return Read32(base, offset, limit);
        } else {
            return Read16(base, offset, limit);
        }
    };
    auto writeMemory = [&](uint32_t base, uint16_t offset, W value, Limit limit) {
        if constexpr (k32) {
            Write32(base, offset, value, limit);
        } else {
            Write16(base, offset, value, limit);
        }
    };
    // A 32-bit port access is made as two 16-bit accesses, the low half at port and the high half
    // at port+2.
    auto portIn = [&](uint16_t port) -> W {
        if constexpr (k32) {
            return PortIn16(port) | (uint32_t{PortIn16(static_cast<uint16_t>(port + 2))} << 16);
        } else {
            return PortIn16(port);
        }
    };
    auto portOut = [&](uint16_t port, W value) {
        PortOut16(port, static_cast<uint16_t>(value));
        if constexpr (k32) {
            PortOut16(static_cast<uint16_t>(port + 2), static_cast<uint16_t>(value >> 16));
        }
    };

    // op >> 3 selects one of the eight ALU operations and the low three bits select the form.
    // Example: 2Bh gives operation 5 in form 3, so reg = reg - r/m at width W. Operation 7
    // compares only, so no result is written.
    if (op < 0x40 && (op & 7) < 6) { // the eight ALU operations in their six forms
        const unsigned operation = op >> 3;
        switch (op & 7) {
        case 0:
        case 2: {
            decode();
            // Bit 1 of the opcode sets the direction: when set, the register is the destination
            // and the first ALU operand.
            const bool toRegister = (op & 2) != 0;
            const uint8_t rm = ReadRm8();
            const uint8_t reg = regs_.Byte(RegField());
            const uint8_t result = toRegister ? Alu<uint8_t>(operation, reg, rm) : Alu<uint8_t>(operation, rm, reg);
            if (operation != 7) {
                toRegister ? regs_.SetByte(RegField(), result) : WriteRm8(result);
            }
            break;
        }
        case 1:
        case 3: {
            decode();
            const bool toRegister = (op & 2) != 0;
            const W rm = ReadRm<W>();
            const W reg = GetReg<W>(RegField());
            const W result = toRegister ? Alu<W>(operation, reg, rm) : Alu<W>(operation, rm, reg);
            if (operation != 7) {
                toRegister ? SetReg<W>(RegField(), result) : WriteRm<W>(result);
            }
            break;
        }
        case 4: {
            // The byte immediate form always works on AL, whatever the operand size.
            const uint8_t result = Alu<uint8_t>(operation, regs_.Byte(AL), Fetch8(cursor));
            if (operation != 7) {
                regs_.SetByte(AL, result);
            }
            break;
        }
        default: {
            const W result = Alu<W>(operation, GetReg<W>(AX), FetchImmediate<W>(cursor));
            if (operation != 7) {
                SetReg<W>(AX, result);
            }
            break;
        }
        }
        return true;
    }

    // The opcode table keeps its groups of case labels on shared lines.
    // clang-format off
    switch (op) {
    case 0x06:
    case 0x0E:
    case 0x16:
    // op >> 3 gives 0, 1, 2 and 3 for 06h, 0Eh, 16h and 1Eh, which are the segment indices. The
    // selector is pushed at the operand width.
    case 0x1E: PushSized<W>(regs_.segment[op >> 3]); break;
    case 0x07:
    case 0x17:
    // 07h, 17h and 1Fh pop ES, SS and DS. 0Fh, which would be POP CS, is the two-byte escape
    // instead.
    case 0x1F: regs_.segment[op >> 3] = static_cast<uint16_t>(PopSized<W>()); break;
    case 0x0F: return ExecuteTwoByte<W, A32>(cursor);
    case 0x27:
    case 0x2F:
    case 0x37:
    // DAA, DAS, AAA and AAS share one helper, which tells them apart by the opcode.
    case 0x3F: DecimalAdjust(op); break;

    case 0x40: case 0x41: case 0x42: case 0x43:
    case 0x44: case 0x45: case 0x46: case 0x47:
    case 0x48: case 0x49: case 0x4A: case 0x4B:
    case 0x4C: case 0x4D: case 0x4E: case 0x4F:
        // Opcodes 48h to 4Fh decrement and 40h to 47h increment.
        SetReg<W>(op & 7, IncDec<W>(GetReg<W>(op & 7), op >= 0x48));
        break;
    case 0x50: case 0x51: case 0x52: case 0x53:
    case 0x54: case 0x55: case 0x56: case 0x57:
        PushSized<W>(GetReg<W>(op & 7)); // a 386 pushes SP as it was before
        break;
    case 0x58: case 0x59: case 0x5A: case 0x5B:
    case 0x5C: case 0x5D: case 0x5E: case 0x5F: {
        const W value = PopSized<W>();
        SetReg<W>(op & 7, value);
        break;
    }
    case 0x60: { // PUSHA, PUSHAD
        const W sp = GetReg<W>(SP);
        for (unsigned r = AX; r <= DI; ++r) {
            // SP is captured before the first push, so PUSHA stores SP as it was before the
            // instruction.
            PushSized<W>(r == SP ? sp : GetReg<W>(r));
        }
        break;
    }
    case 0x61: { // POPA, POPAD: the saved SP is skipped
        // Every value is read before any register changes, so that a fault leaves them as they were.
        W values[8];
        for (int r = DI; r >= AX; --r) {
            // Registers are popped in reverse order into slots indexed by register number, DI
            // first.
            values[r] = PopSized<W>();
        }
        for (unsigned r = AX; r <= DI; ++r) {
            if (r != SP) {
                SetReg<W>(r, values[r]);
            }
        }
        break;
    }
    case 0x62: { // BOUND
        decode();
        if (OperandIsRegister()) {
            return false;
        }
        // Both bounds must lie inside the segment before either is read. At 16-bit width these are
        // the words at the offset and at offset+2.
        CheckOperandEnd(2 * sizeof(W));
        const auto index = static_cast<SignedOf<W>>(GetReg<W>(RegField()));
        const auto lower = static_cast<SignedOf<W>>(readMemory(eaBase_, eaOffset_, Limit::Operand));
        const auto upper = static_cast<SignedOf<W>>(
            readMemory(eaBase_, static_cast<uint16_t>(eaOffset_ + sizeof(W)), Limit::Operand));
        if (index < lower || index > upper) {
            // The fault redirects CS:IP, so the cursor is reloaded; returning true lets the caller
            // commit the handler's IP.
            RaiseFault(kBoundVector, instructionStart);
            cursor = LoadCursor();
        }
        break;
    }
    case 0x68: PushSized<W>(FetchImmediate<W>(cursor)); break;
    // The byte is sign-extended: FFh is pushed as FFFFh or FFFFFFFFh.
    case 0x6A: PushSized<W>(static_cast<W>(static_cast<int8_t>(Fetch8(cursor)))); break;
    case 0x69:
    case 0x6B: {
        decode();
        const W factor = ReadRm<W>();
        const W immediate =
            op == 0x6B ? static_cast<W>(static_cast<int8_t>(Fetch8(cursor))) : FetchImmediate<W>(cursor);
        // Three-operand IMUL: the register is set to r/m times the immediate.
        MultiplyRegister<W>(factor, immediate, RegField());
        break;
    }
    case 0x6C:
    // INSB and OUTSB always move bytes; INSW/INSD and OUTSW/OUTSD move W.
    case 0x6E: StringSized<uint8_t, A32>(op); break;
    case 0x6D:
    case 0x6F: StringSized<W, A32>(op); break;

    case 0x70: case 0x71: case 0x72: case 0x73:
    case 0x74: case 0x75: case 0x76: case 0x77:
    case 0x78: case 0x79: case 0x7A: case 0x7B:
    case 0x7C: case 0x7D: case 0x7E: case 0x7F:
        // The condition comes from the opcode's low nibble.
        jumpShort(Condition(op));
        break;

    case 0x80:
    // 82h decodes exactly as 80h.
    case 0x82: {
        decode();
        const uint8_t immediate = Fetch8(cursor);
        const uint8_t result = Alu<uint8_t>(RegField(), ReadRm8(), immediate);
        if (RegField() != 7) {
            WriteRm8(result);
        }
        break;
    }
    case 0x81:
    case 0x83: {
        decode();
        const W immediate =
            op == 0x83 ? static_cast<W>(static_cast<int8_t>(Fetch8(cursor))) : FetchImmediate<W>(cursor);
        const W result = Alu<W>(RegField(), ReadRm<W>(), immediate);
        if (RegField() != 7) {
            WriteRm<W>(result);
        }
        break;
    }
    case 0x84:
        decode();
        Logic<uint8_t>(static_cast<uint8_t>(ReadRm8() & regs_.Byte(RegField())));
        break;
    case 0x85:
        decode();
        Logic<W>(static_cast<W>(ReadRm<W>() & GetReg<W>(RegField())));
        break;
    case 0x86: {
        decode();
        const uint8_t value = ReadRm8();
        WriteRm8(regs_.Byte(RegField()));
        regs_.SetByte(RegField(), value);
        break;
    }
    case 0x87: {
        decode();
        const W value = ReadRm<W>();
        WriteRm<W>(GetReg<W>(RegField()));
        SetReg<W>(RegField(), value);
        break;
    }
    case 0x88:
        decode();
        WriteRm8(regs_.Byte(RegField()));
        break;
    case 0x89:
        decode();
        WriteRm<W>(GetReg<W>(RegField()));
        break;
    case 0x8A:
        decode();
        regs_.SetByte(RegField(), ReadRm8());
        break;
    case 0x8B:
        decode();
        SetReg<W>(RegField(), ReadRm<W>());
        break;
    case 0x8C: // a register destination takes the selector zero-extended
        decode();
        // Reg fields 6 and 7 name no segment register.
        if (RegField() >= 6) {
            return false;
        }
        if (OperandIsRegister()) {
            SetReg<W>(RmField(), regs_.segment[RegField()]);
        } else {
            // A memory destination always takes 16 bits, even with a 32-bit operand size.
            WriteRm16(regs_.segment[RegField()]);
        }
        break;
    case 0x8D: // LEA computes the offset without touching memory
        DecodeModRmSized<A32>(cursor);
        if (OperandIsRegister()) {
            return false;
        }
        // With 16-bit addressing the 16-bit offset is zero-extended into a 32-bit register. No
        // limit check applies, because memory is never read.
        SetReg<W>(RegField(), static_cast<W>(A32 ? eaOffset32_ : eaOffset_));
        break;
    case 0x8E:
        decode();
        // Loading CS this way is refused, like reg fields 6 and 7.
        if (RegField() >= 6 || RegField() == CS) {
            return false;
        }
        regs_.segment[RegField()] = ReadRm16();
        break;
    case 0x8F: {
        // The 386 takes ESP after the pop when it addresses the destination.
        const W value = PopSized<W>();
        decode();
        if (RegField() != 0) {
            return false;
        }
        WriteRm<W>(value);
        break;
    }

    case 0x90: break;
    case 0x91: case 0x92: case 0x93:
    case 0x94: case 0x95: case 0x96: case 0x97: {
        // 90h is excluded above, so the exchange always involves AX or EAX and another register.
        const W value = GetReg<W>(op & 7);
        SetReg<W>(op & 7, GetReg<W>(AX));
        SetReg<W>(AX, value);
        break;
    }
    case 0x98: // CBW, CWDE
        if constexpr (k32) {
            regs_.SetDword(AX, static_cast<uint32_t>(static_cast<int16_t>(regs_.word[AX])));
        } else {
            regs_.word[AX] = static_cast<uint16_t>(static_cast<int8_t>(regs_.Byte(AL)));
        }
        break;
    case 0x99: // CWD, CDQ
        // DX or EDX becomes all ones when AX or EAX is negative at width W, and zero otherwise.
        SetReg<W>(DX, static_cast<SignedOf<W>>(GetReg<W>(AX)) < 0 ? static_cast<W>(~W{0}) : W{0});
        break;
    case 0x9A: {
        const W offset = FetchImmediate<W>(cursor);
        const uint16_t segment = Fetch16(cursor);
        // The target is checked before anything is pushed. CS is pushed first, then the return
        // offset.
        CodeOffset<W>(offset);
        PushSized<W>(regs_.segment[CS]);
        PushSized<W>(cursor.ip);
        farJump(segment, offset);
        break;
    }
    case 0x9B: // WAIT
        // Without a coprocessor, WAIT does nothing. When the wait fails, the cursor rewinds to the
        // instruction start, so the committed IP still points at WAIT.
        if (fpu_ != nullptr && !CoprocessorWait()) {
            cursor.ip = instructionStart;
        }
        break;
    case 0x9C:
        if constexpr (k32) {
            // PUSHFD pushes the extended flags; PUSHF pushes 16 bits.
            Push32(ExtendedFlags());
        } else {
            Push(Flags());
        }
        break;
    case 0x9D:
        if constexpr (k32) {
            SetExtendedFlags(Pop32());
        } else {
            SetFlags(Pop());
        }
        break;
    case 0x9E:
        // Materialize runs before flags_ is read so that the value is current; SAHF replaces only
        // the low byte and keeps the high byte.
        Materialize();
        flags_ = NormalizedFlags(static_cast<uint16_t>((flags_ & 0xFF00) | regs_.Byte(AH)));
        break;
    case 0x9F: regs_.SetByte(AH, static_cast<uint8_t>(Flags())); break;

    // moffs forms read or write the data segment at the direct offset; the byte forms always use
    // AL.
    case 0xA0: regs_.SetByte(AL, Read8(DataSegmentBase(), directOffset())); break;
    case 0xA1: SetReg<W>(AX, readMemory(DataSegmentBase(), directOffset(), Limit::Data)); break;
    case 0xA2: Write8(DataSegmentBase(), directOffset(), regs_.Byte(AL)); break;
    case 0xA3: writeMemory(DataSegmentBase(), directOffset(), GetReg<W>(AX), Limit::Data); break;
    case 0xA4: case 0xA6: case 0xAA: case 0xAC:
    case 0xAE: StringSized<uint8_t, A32>(op); break;
    case 0xA5: case 0xA7: case 0xAB: case 0xAD:
    case 0xAF: StringSized<W, A32>(op); break;
    case 0xA8: Logic<uint8_t>(static_cast<uint8_t>(regs_.Byte(AL) & Fetch8(cursor))); break;
    case 0xA9: Logic<W>(static_cast<W>(GetReg<W>(AX) & FetchImmediate<W>(cursor))); break;

    case 0xB0: case 0xB1: case 0xB2: case 0xB3:
    case 0xB4: case 0xB5: case 0xB6: case 0xB7:
        regs_.SetByte(op & 7, Fetch8(cursor));
        break;
    case 0xB8: case 0xB9: case 0xBA: case 0xBB:
    case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        SetReg<W>(op & 7, FetchImmediate<W>(cursor));
        break;

    case 0xC0:
        decode();
        // As on a 386, the shift count is masked to 0 to 31.
        Group2<uint8_t>(Fetch8(cursor) & 0x1F);
        break;
    case 0xC1:
        decode();
        Group2<W>(Fetch8(cursor) & 0x1F);
        break;
    case 0xC2: {
        const uint16_t release = Fetch16(cursor);
        // The return address is popped and checked before the release is applied.
        jumpTo(PopSized<W>());
        // Only the low word of ESP moves, and it wraps at 64K.
        regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + release);
        break;
    }
    case 0xC3: jumpTo(PopSized<W>()); break;
    case 0xC4:
    case 0xC5: {
        decode();
        if (OperandIsRegister()) {
            return false;
        }
        // The offset and the 16-bit selector after it must both lie inside the segment.
        CheckOperandEnd(sizeof(W) + 2);
        SetReg<W>(RegField(), readMemory(eaBase_, eaOffset_, Limit::Operand));
        regs_.segment[op == 0xC4 ? ES : DS] =
            Read16(eaBase_, static_cast<uint16_t>(eaOffset_ + sizeof(W)), Limit::Operand);
        break;
    }
    case 0xC6:
        decode();
        WriteRm8(Fetch8(cursor));
        break;
    case 0xC7:
        decode();
        WriteRm<W>(FetchImmediate<W>(cursor));
        break;
    case 0xC8: call([&] { Enter(); }); break;
    case 0xC9: // LEAVE
        // LEAVE copies only the low word of BP into SP before the pop.
        regs_.word[SP] = regs_.word[BP];
        SetReg<W>(BP, PopSized<W>());
        break;
    case 0xCA:
    case 0xCB: {
        const uint16_t release = op == 0xCA ? Fetch16(cursor) : 0;
        const W offset = PopSized<W>();
        // The selector is popped at width W and truncated to 16 bits.
        const auto segment = static_cast<uint16_t>(PopSized<W>());
        // The release is applied after both the offset and the selector have been popped.
        regs_.word[SP] = static_cast<uint16_t>(regs_.word[SP] + release);
        farJump(segment, offset);
        break;
    }
    case 0xCC: call([&] { Interrupt(3); }); break;
    case 0xCD: {
        const uint8_t vector = Fetch8(cursor);
        call([&] { Interrupt(vector); });
        break;
    }
    case 0xCE:
        if (OF()) {
            call([&] { Interrupt(kOverflowVector); });
        }
        break;
    case 0xCF: { // IRET, IRETD
        const W offset = PopSized<W>();
        const auto segment = static_cast<uint16_t>(PopSized<W>());
        // All three values are popped before farJump, so a bad offset faults before the flags
        // change.
        const W flags = PopSized<W>();
        farJump(segment, offset);
        if constexpr (k32) {
            SetExtendedFlags(flags);
        } else {
            SetFlags(flags);
        }
        break;
    }

    case 0xD0:
        decode();
        Group2<uint8_t>(1);
        break;
    case 0xD1:
        decode();
        Group2<W>(1);
        break;
    case 0xD2:
        decode();
        Group2<uint8_t>(regs_.Byte(CL) & 0x1F);
        break;
    case 0xD3:
        decode();
        Group2<W>(regs_.Byte(CL) & 0x1F);
        break;
    case 0xD4: {
        const uint8_t base = Fetch8(cursor);
        // The helper gets the instruction start so it can raise a fault there.
        call([&] { AsciiAdjustMultiply(base, instructionStart); });
        break;
    }
    case 0xD5: AsciiAdjustDivide(Fetch8(cursor)); break;
    // AL becomes FFh when CF is set and 00h otherwise.
    case 0xD6: regs_.SetByte(AL, CF() ? 0xFF : 0x00); break;
    case 0xD7: {
        // Example: BX=FFFFh and AL=2 give 10001h. With 32-bit addressing that faults; with 16-bit
        // addressing the offset truncates to 1.
        const uint32_t offset = (A32 ? regs_.Dword(BX) : regs_.word[BX]) + regs_.Byte(AL);
        if (A32 && offset > 0xFFFF) {
            throw AddressFault{segOverride_ == SS ? kStackFaultVector : kGeneralProtectionVector};
        }
        regs_.SetByte(AL, Read8(DataSegmentBase(), static_cast<uint16_t>(offset)));
        break;
    }
    case 0xD8: case 0xD9: case 0xDA: case 0xDB:
    case 0xDC: case 0xDD: case 0xDE: case 0xDF:
        // As the hot path's ESC case, with this instruction's address size;
        // a coprocessor error stops at the instruction, as there.
        DecodeOperand<A32>(cursor);
        if (fpu_ != nullptr && !Escape(op, instructionStart)) {
            cursor.ip = instructionStart;
        }
        break;

    case 0xE0:
    case 0xE1:
    case 0xE2: { // LOOPNE, LOOPE, LOOP on CX or ECX
        const auto displacement = static_cast<int8_t>(Fetch8(cursor));
        // The counter is decremented before it is tested, so a count of 0 wraps: CX=0 gives FFFFh,
        // and the loop runs 65536 times.
        const uint32_t count = counter() - 1;
        setCounter(count);
        // LOOPE (E1h) continues while ZF is set and LOOPNE (E0h) while ZF is clear; LOOP (E2h)
        // ignores ZF.
        const bool taken = count != 0 && (op == 0xE2 || ZF() == (op == 0xE1));
        JumpRelative<W>(cursor, static_cast<W>(displacement), taken);
        break;
    }
    case 0xE3: jumpShort(counter() == 0); break; // JCXZ, JECXZ
    case 0xE4: regs_.SetByte(AL, PortIn8(Fetch8(cursor))); break;
    case 0xE5: SetReg<W>(AX, portIn(Fetch8(cursor))); break;
    case 0xE6: PortOut8(Fetch8(cursor), regs_.Byte(AL)); break;
    case 0xE7: portOut(Fetch8(cursor), GetReg<W>(AX)); break;
    case 0xE8: {
        const W displacement = FetchImmediate<W>(cursor);
        const W returnOffset = cursor.ip;
        // The target is computed from the return offset and checked before the push, so a fault
        // leaves the stack unchanged.
        const uint16_t target = CodeOffset<W>(static_cast<W>(returnOffset + displacement));
        PushSized<W>(returnOffset);
        cursor.ip = target;
        break;
    }
    case 0xE9: {
        const W displacement = FetchImmediate<W>(cursor);
        // The addition wraps at width W before the target is checked.
        jumpTo(cursor.ip + displacement);
        break;
    }
    case 0xEA: {
        const W offset = FetchImmediate<W>(cursor);
        farJump(Fetch16(cursor), offset);
        break;
    }
    case 0xEB: jumpShort(true); break;
    case 0xEC: regs_.SetByte(AL, PortIn8(regs_.word[DX])); break;
    case 0xED: SetReg<W>(AX, portIn(regs_.word[DX])); break;
    case 0xEE: PortOut8(regs_.word[DX], regs_.Byte(AL)); break;
    case 0xEF: portOut(regs_.word[DX], GetReg<W>(AX)); break;

    case 0xF4:
        // HLT stops execution by setting halted_ and the exit reason; IP still advances past the
        // instruction.
        halted_ = true;
        exit_ = StopReason::Halted;
        break;
    // CMC sets CF to the inverse of its current value.
    case 0xF5: SetArithmeticFlags(flag::CF, CF() ? 0 : flag::CF); break;
    case 0xF6:
        decode();
        call([&] { Group3<uint8_t>(instructionStart); });
        break;
    case 0xF7:
        decode();
        call([&] { Group3<W>(instructionStart); });
        break;
    case 0xF8: SetArithmeticFlags(flag::CF, 0); break;
    case 0xF9: SetArithmeticFlags(flag::CF, flag::CF); break;
    // CLI, STI, CLD and STD change flags_ directly; unlike CLC, STC and CMC, they do not go
    // through SetArithmeticFlags.
    case 0xFA: flags_ &= static_cast<uint16_t>(~flag::IF); break;
    case 0xFB: flags_ |= flag::IF; break;
    case 0xFC: flags_ &= static_cast<uint16_t>(~flag::DF); break;
    case 0xFD: flags_ |= flag::DF; break;
    case 0xFE:
        decode();
        // Only /0 (INC) and /1 (DEC) are defined for FEh.
        if (RegField() > 1) {
            return false;
        }
        WriteRm8(IncDec<uint8_t>(ReadRm8(), RegField() == 1));
        break;
    case 0xFF:
        decode();
        switch (RegField()) {
        case 0:
        case 1: WriteRm<W>(IncDec<W>(ReadRm<W>(), RegField() == 1)); break;
        case 2: {
            // The target is checked before the return offset is pushed.
            const uint16_t target = CodeOffset<W>(ReadRm<W>());
            PushSized<W>(cursor.ip);
            cursor.ip = target;
            break;
        }
        case 3:
        case 5: {
            if (OperandIsRegister()) {
                return false;
            }
            // The far pointer is an offset of width W followed by a 16-bit selector; /3 pushes
            // CS:IP before jumping, and /5 only jumps.
            CheckOperandEnd(sizeof(W) + 2);
            const W offset = readMemory(eaBase_, eaOffset_, Limit::Operand);
            const uint16_t segment = Read16(eaBase_, static_cast<uint16_t>(eaOffset_ + sizeof(W)), Limit::Operand);
            CodeOffset<W>(offset);
            if (RegField() == 3) {
                PushSized<W>(regs_.segment[CS]);
                PushSized<W>(cursor.ip);
            }
            farJump(segment, offset);
            break;
        }
        case 4: jumpTo(ReadRm<W>()); break;
        case 6: PushSized<W>(ReadRm<W>()); break;
        // /7 is undefined.
        default: return false;
        }
        break;
    default: return false; // 63h (ARPL) and F1h are not defined in real mode
    }
    // clang-format on
    return true;
}

// ExecuteSized is defined only in this file, so these four explicit instantiations are the
// definitions the linker has for any code outside it that calls the template.
template bool Cpu::ExecuteSized<uint16_t, false>(Cursor&, uint8_t, uint16_t);
template bool Cpu::ExecuteSized<uint16_t, true>(Cursor&, uint8_t, uint16_t);
template bool Cpu::ExecuteSized<uint32_t, false>(Cursor&, uint8_t, uint16_t);
template bool Cpu::ExecuteSized<uint32_t, true>(Cursor&, uint8_t, uint16_t);

} // namespace kestrel::dos
