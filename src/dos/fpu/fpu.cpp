// The coprocessor's decoder: which instruction an ESC opcode and its ModR/M
// byte name, whether it waits, and whether it is a control instruction.

#include "dos/fpu/fpu.hpp"

namespace kestrel::dos {

namespace {

using namespace fpu_status;
using host_x87::BinaryOp;
using host_x87::Format;
using host_x87::UnaryOp;

// DC and DE name the reversed forms the other way round: their reg field 4
// (FSUBR ST(i),ST(0)) computes ST(0) - ST(i), which is ST(i)'s reversed subtract.
constexpr unsigned SwappedForDestination(unsigned reg) { return reg >= 4 ? reg ^ 1 : reg; }

// The memory format of the arithmetic escapes D8, DA, DC, DE.
constexpr std::array<Format, 4> kArithmeticFormats = {Format::Real32, Format::Int32, Format::Real64, Format::Int16};

// ModR/M values below C0h have mod 00, 01 or 10 and name memory; C0h and above name the register
// ST(rm).
constexpr bool IsMemoryForm(uint8_t modrm) { return modrm < 0xC0; }

// The no-wait control instructions, which run even with an exception pending.
bool IsNoWait(uint8_t opcode, uint8_t modrm) {
    const unsigned reg = (modrm >> 3) & 7;
    if (IsMemoryForm(modrm)) {
        // The memory no-wait forms are D9 reg 6 and 7 (FNSTENV, FNSTCW) and DD reg 6 and 7
        // (FNSAVE, FNSTSW).
        return (opcode == 0xD9 || opcode == 0xDD) && reg >= 6;
    }
    // DB E0..E4 are FNENI, FNDISI, FNCLEX, FNINIT and FSETPM; DF E0 is FNSTSW AX.
    return (opcode == 0xDB && modrm >= 0xE0 && modrm <= 0xE4) || (opcode == 0xDF && modrm == 0xE0);
}

// Control instructions leave the last instruction and operand pointers alone,
// so that an exception handler can still find the instruction that failed.
bool IsControl(uint8_t opcode, uint8_t modrm) {
    const unsigned reg = (modrm >> 3) & 7;
    if (IsNoWait(opcode, modrm)) {
        return true;
    }
    // Besides the no-wait forms, FLDENV and FLDCW (D9 reg 4 and 5) and FRSTOR (DD reg 4) are
    // control instructions too.
    return IsMemoryForm(modrm) && ((opcode == 0xD9 && (reg == 4 || reg == 5)) || (opcode == 0xDD && reg == 4));
}

} // namespace

// Register forms take no memory. Even opcodes get their size from the arithmetic format table, and
// odd opcodes from kSizes by opcode and reg field.
unsigned Fpu::OperandSize(uint8_t opcode, uint8_t modrm) {
    constexpr unsigned kEnvironmentSize = 14;
    constexpr unsigned kStateSize = 94;
    constexpr unsigned kExtendedSize = 10;
    if (!IsMemoryForm(modrm)) {
        return 0;
    }
    // The even opcodes D8, DA, DC and DE map through (opcode >> 1) & 3 to 0..3; for example DCh >>
    // 1 is 6Eh, & 3 gives 2, which is Real64.
    if ((opcode & 1) == 0) {
        return host_x87::FormatSize(kArithmeticFormats[(opcode >> 1) & 3]);
    }
    // By reg field, 0 where the 387 defines nothing.
    constexpr std::array<std::array<uint8_t, 8>, 4> kSizes = {{
        {4, 0, 4, 4, kEnvironmentSize, 2, kEnvironmentSize, 2}, // D9
        {4, 0, 4, 4, 0, kExtendedSize, 0, kExtendedSize},       // DB
        {8, 0, 8, 8, kStateSize, 0, kStateSize, 2},             // DD
        {2, 0, 2, 2, kExtendedSize, 8, kExtendedSize, 8},       // DF
    }};
    // The same index maps D9, DB, DD and DF to rows 0..3. For example, DD with ModR/M 36h (reg 6)
    // gives 94, the size of the FNSAVE image.
    return kSizes[(opcode >> 1) & 3][(modrm >> 3) & 7];
}

// Only empty_ marks the registers unused; their contents are not cleared.
void Fpu::Initialize() {
    control_ = kInitialControl;
    status_ = 0;
    top_ = 0;
    empty_.fill(true);
    instructionAddress_ = 0;
    opcode_ = 0;
    operandAddress_ = 0;
    instructionSegment_ = 0;
    instructionOffset_ = 0;
}

// Checks for a pending exception, then records the instruction pointers unless this is a control
// instruction, then dispatches on the opcode's low bit. Last, it recomputes ES and B from the
// flags now set against the control word's masks.
EscapeResult Fpu::Execute(const EscapeInstruction& instruction, uint16_t& ax) {
    const uint8_t opcode = instruction.opcode;
    const uint8_t modrm = instruction.modrm;
    // The no-wait forms skip this check, so FNINIT, FNCLEX and the stores of the state can still
    // run while an exception is pending.
    if (!IsNoWait(opcode, modrm) && ExceptionPending()) {
        return EscapeResult::ExceptionPending;
    }
    // These are recorded before the operation runs, so an exception the operation raises points at
    // this instruction.
    if (!IsControl(opcode, modrm)) {
        instructionSegment_ = instruction.codeSegment;
        instructionOffset_ = instruction.codeOffset;
        instructionAddress_ = PhysicalAddress(instruction.codeSegment, instruction.codeOffset);
        // The 11-bit opcode is the low three bits of the ESC byte above the ModR/M byte; D9 E8
        // gives 1E8h.
        opcode_ = static_cast<uint16_t>(((opcode & 7) << 8) | modrm);
        if (IsMemoryForm(modrm)) {
            // The segment base plus the offset, cut by the address mask, gives the operand's
            // linear address. It keeps its old value for register forms.
            operandAddress_ = (instruction.operand.base + instruction.operand.offset) & kAddressMask;
        }
    }
    // The even ESC opcodes (D8, DA, DC, DE) hold the arithmetic; the odd ones hold loads, stores,
    // control and the other register operations.
    if ((opcode & 1) == 0) {
        ArithmeticGroup(instruction);
    } else {
        LoadStoreGroup(instruction, ax);
    }
    // This runs after every instruction that executed, so ES follows any flag set or cleared here
    // and any mask that FLDCW or FLDENV changed.
    UpdateErrorSummary();
    return EscapeResult::Done;
}

void Fpu::ArithmeticGroup(const EscapeInstruction& instruction) {
    const uint8_t modrm = instruction.modrm;
    const unsigned reg = (modrm >> 3) & 7;
    const unsigned rm = modrm & 7;
    if (IsMemoryForm(modrm)) {
        // The memory operand is first converted to extended on the host, under the program's
        // control word.
        const Format format = kArithmeticFormats[(instruction.opcode >> 1) & 3];
        const Outcome loaded =
            host_x87::Load(format, control_, ReadBytes(instruction.operand, host_x87::FormatSize(format)));
        // The conversion's own exceptions (an SNaN or a denormal) belong to
        // the instruction; an unmasked one stops it here.
        if (!Accept(loaded.status & kExceptions, 0)) {
            return;
        }
        // Reg 2 is FCOM and reg 3 is FCOMP with one pop; every other reg field is arithmetic on
        // ST(0).
        if (reg == 2 || reg == 3) {
            Compare(false, loaded.value, false, reg == 3 ? 1 : 0);
        } else {
            Arithmetic(reg, 0, loaded.value, false, false);
        }
        return;
    }
    switch (instruction.opcode) {
    case 0xD8:
        if (reg == 2 || reg == 3) {
            Compare(false, St(rm), StEmpty(rm), reg == 3 ? 1 : 0);
        } else {
            Arithmetic(reg, 0, St(rm), StEmpty(rm), false);
        }
        break;
    case 0xDA:
        // FUCOMPP compares ST(0) with ST(1) unordered and pops twice; DA's other register
        // encodings do nothing here.
        if (modrm == 0xE9) { // FUCOMPP
            Compare(true, St(1), StEmpty(1), 2);
        }
        break;
    case 0xDC:
        if (reg == 2 || reg == 3) { // the aliases of FCOM and FCOMP
            Compare(false, St(rm), StEmpty(rm), reg == 3 ? 1 : 0);
        } else {
            // DC's register forms write ST(rm), with ST(0) as the other operand; reg 4 becomes 5,
            // so the result is ST(0) - ST(i).
            Arithmetic(SwappedForDestination(reg), rm, St(0), StEmpty(0), false);
        }
        break;
    default:                             // DE
        // DE D9 (reg 3) is FCOMPP, which pops twice; reg 2 is FCOMP's alias, which pops once.
        if (reg == 2 || modrm == 0xD9) { // FCOMP's alias, FCOMPP
            Compare(false, St(rm), StEmpty(rm), reg == 2 ? 1 : 2);
        } else if (reg != 3) {
            // The popping forms FADDP through FDIVRP write ST(rm) and then pop; DE's other reg 3
            // encodings do nothing.
            Arithmetic(SwappedForDestination(reg), rm, St(0), StEmpty(0), true);
        }
        break;
    }
}

// Register forms go to one handler per opcode. Memory forms switch on opcode << 4 | reg, so DD
// with reg 6 is case DD6h.
void Fpu::LoadStoreGroup(const EscapeInstruction& instruction, uint16_t& ax) {
    const uint8_t modrm = instruction.modrm;
    if (!IsMemoryForm(modrm)) {
        switch (instruction.opcode) {
        case 0xD9: RegisterD9(modrm); break;
        case 0xDB: RegisterDB(modrm); break;
        case 0xDD: RegisterDD(modrm); break;
        default: RegisterDF(modrm, ax); break;
        }
        return;
    }
    const MemoryOperand where = instruction.operand;
    const unsigned reg = (modrm >> 3) & 7;
    switch ((instruction.opcode << 4) | reg) {
    case 0xD90: LoadFromMemory(Format::Real32, where); break;
    case 0xD92: StoreToMemory(Format::Real32, where, false); break;
    case 0xD93: StoreToMemory(Format::Real32, where, true); break;
    case 0xD94: LoadEnvironment(where); break;
    // The new masks count for the ES check in Execute's final UpdateErrorSummary.
    case 0xD95: control_ = ControlFromWord(ReadWord(where, 0)); break;
    case 0xD96:
        StoreEnvironment(where);
        // All six exception masks are set only after the image is written, so the stored control
        // word keeps the program's own masks.
        control_ |= kExceptions;
        break;
    case 0xD97: WriteWord(where, 0, control_); break;
    case 0xDB0: LoadFromMemory(Format::Int32, where); break;
    case 0xDB2: StoreToMemory(Format::Int32, where, false); break;
    case 0xDB3: StoreToMemory(Format::Int32, where, true); break;
    // FLD TBYTE copies the ten bytes as they are, with no host conversion, so only a stack
    // overflow can arise.
    case 0xDB5: Push(ReadExtended(where, 0)); break;
    case 0xDB7:
        // FSTP TBYTE is done by hand. An empty ST(0) stores the indefinite and pops only when
        // invalid is masked.
        if (StEmpty(0)) {
            StackUnderflow();
            if (Masked(IE)) {
                WriteExtended(where, 0, kRealIndefinite);
                Pop();
            }
        } else {
            WriteExtended(where, 0, St(0));
            // A plain copy cannot round, so C1 is cleared.
            status_ &= ~C1;
            Pop();
        }
        break;
    case 0xDD0: LoadFromMemory(Format::Real64, where); break;
    case 0xDD2: StoreToMemory(Format::Real64, where, false); break;
    case 0xDD3: StoreToMemory(Format::Real64, where, true); break;
    case 0xDD4: RestoreState(where); break;
    case 0xDD6: SaveState(where); break;
    case 0xDD7: WriteWord(where, 0, StatusWord()); break;
    case 0xDF0: LoadFromMemory(Format::Int16, where); break;
    case 0xDF2: StoreToMemory(Format::Int16, where, false); break;
    case 0xDF3: StoreToMemory(Format::Int16, where, true); break;
    case 0xDF4: LoadFromMemory(Format::PackedBcd, where); break;
    case 0xDF5: LoadFromMemory(Format::Int64, where); break;
    case 0xDF6: StoreToMemory(Format::PackedBcd, where, true); break;
    case 0xDF7: StoreToMemory(Format::Int64, where, true); break;
    default: break; // encodings the 387 does not define
    }
}

void Fpu::RegisterD9(uint8_t modrm) {
    const unsigned rm = modrm & 7;
    switch (modrm >> 3) {
    case 0xC0 >> 3: LoadRegister(rm); return;
    case 0xC8 >> 3: Exchange(rm); return;
    case 0xD8 >> 3: StoreRegister(rm, true); return; // FSTP's alias
    default: break;
    }
    switch (modrm) {
    case 0xE0: ChangeSign(false); break;
    case 0xE1: ChangeSign(true); break;
    case 0xE4: Test(false); break;
    case 0xE5: Test(true); break;
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB:
    case 0xEC:
    case 0xED:
    // E8..EE index the host's constants from 0, so EBh gives 3.
    case 0xEE: Constant(modrm - 0xE8u); break;
    case 0xF0: TopOperation(UnaryOp::TwoToXMinusOne); break;
    case 0xF1: TopTwoOperation(BinaryOp::YLog2X); break;
    case 0xF2: TopOperation(UnaryOp::Tangent); break;
    case 0xF3: TopTwoOperation(BinaryOp::ArcTangent); break;
    case 0xF4: TopOperation(UnaryOp::Extract); break;
    case 0xF5: TopTwoOperation(BinaryOp::PartialRemainderIeee); break;
    case 0xF6:
        // FDECSTP and FINCSTP only rotate TOP, modulo 8 (TOP 0 becomes 7). Registers keep their
        // contents and empty flags.
        top_ = (top_ - 1) & 7;
        status_ &= ~C1;
        break;
    case 0xF7:
        top_ = (top_ + 1) & 7;
        status_ &= ~C1;
        break;
    case 0xF8: TopTwoOperation(BinaryOp::PartialRemainder); break;
    case 0xF9: TopTwoOperation(BinaryOp::YLog2XPlusOne); break;
    case 0xFA: TopOperation(UnaryOp::SquareRoot); break;
    case 0xFB: TopOperation(UnaryOp::SineCosine); break;
    case 0xFC: TopOperation(UnaryOp::RoundToInteger); break;
    case 0xFD: TopTwoOperation(BinaryOp::Scale); break;
    case 0xFE: TopOperation(UnaryOp::Sine); break;
    case 0xFF: TopOperation(UnaryOp::Cosine); break;
    default: break; // FNOP and the undefined encodings
    }
}

void Fpu::RegisterDB(uint8_t modrm) {
    switch (modrm) {
    // Clears the six exception flags, the stack fault, ES and busy, but keeps the condition codes.
    case 0xE2: status_ &= static_cast<uint16_t>(~(kExceptions | SF | ES | B)); break; // FNCLEX
    case 0xE3: Initialize(); break;                                                   // FNINIT
    default: break; // FNENI and FNDISI (8087 only), FNSETPM: nothing to do in real mode on a 387
    }
}

void Fpu::RegisterDD(uint8_t modrm) {
    const unsigned rm = modrm & 7;
    switch (modrm >> 3) {
    // FFREE marks the register behind ST(i) empty without moving TOP.
    case 0xC0 >> 3: empty_[Physical(rm)] = true; break; // FFREE
    case 0xC8 >> 3: Exchange(rm); break;                // FXCH's alias
    case 0xD0 >> 3: StoreRegister(rm, false); break;
    case 0xD8 >> 3: StoreRegister(rm, true); break;
    // E0..E7 is FUCOM and E8..EF is FUCOMP.
    case 0xE0 >> 3: Compare(true, St(rm), StEmpty(rm), 0); break;
    case 0xE8 >> 3: Compare(true, St(rm), StEmpty(rm), 1); break;
    default: break;
    }
}

void Fpu::RegisterDF(uint8_t modrm, uint16_t& ax) {
    const unsigned rm = modrm & 7;
    // DF E0 (FNSTSW AX) is the only form that writes the processor's AX.
    if (modrm == 0xE0) {
        ax = StatusWord();
        return;
    }
    switch (modrm >> 3) {
    // Pop also marks ST(0)'s register empty, so both ST(i) and the old top end up empty.
    case 0xC0 >> 3: // FFREEP
        empty_[Physical(rm)] = true;
        Pop();
        break;
    case 0xC8 >> 3: Exchange(rm); break;
    case 0xD0 >> 3:
    // D0..D7 and D8..DF both act as FSTP ST(i).
    case 0xD8 >> 3: StoreRegister(rm, true); break;
    default: break;
    }
}

} // namespace kestrel::dos
