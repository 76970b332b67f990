// The coprocessor against the compiler's own long double arithmetic (the
// host's x87 reached by another road) on random operands, under every
// rounding and precision control: results, exception flags, comparisons and
// conversions must agree bit for bit. This catches operands taken the wrong
// way round, wrong destinations and lost flags, which reference values for a
// few cases would miss.

#include <fenv.h>
#include <fpu_control.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "dos/fpu/fpu.hpp"
#include "unit/dos/fpu/fpu_fixture.hpp"

namespace kestrel::dos::test {
namespace {

using namespace fpu_status;

// Cross-checks the emulated coprocessor against the host's long double arithmetic on random
// operands. Each operand is written to memory and pushed with FLD TBYTE after an FLDCW, the same
// operation runs on the host under the same control word through OnHostUnder, and results and
// flags must match bit for bit. ToExtended and FromExtended convert between long double and
// ExtendedReal, Prepare builds a fresh stack with ST(0)=a and ST(1)=b, and Flags masks the status
// word to its exception bits. A last test runs every escape opcode and ModR/M byte and checks that
// the host stack stays empty and its control word unchanged.
constexpr uint32_t kBase = 0x10000;
// Operand and result use separate offsets in segment 1000h (linear base kBase), so a stored result
// never overwrites the loaded operand.
constexpr uint16_t kOperandAt = 0x800;
constexpr uint16_t kResultAt = 0x900;
// Random operand pairs per control word; each pair runs through every form in kForms.
constexpr int kCasesPerControl = 400;
// Every loop runs under each of these control words in turn, loaded into the emulator by FLDCW and
// into the host by OnHostUnder.
constexpr std::array<uint16_t, 6> kControls = {0x037F, 0x0F7F, 0x077F, 0x0B7F, 0x007F, 0x027F};

// On x86 a long double's first ten bytes are the 64-bit significand and then the sign and exponent
// word; any padding after them is ignored.
ExtendedReal ToExtended(long double value) {
    ExtendedReal out;
    std::memcpy(&out.significand, &value, 8);
    std::memcpy(&out.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return out;
}

long double FromExtended(const ExtendedReal& value) {
    // Zeroed first, so the padding bytes past the ten copied ones are defined.
    long double out = 0;
    std::memcpy(&out, &value.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&out) + 8, &value.signExponent, 2);
    return out;
}

// Exponents near 1 most of the time, and now and then the extremes, zeros,
// denormals, infinities and NaNs.
ExtendedReal RandomOperand(std::mt19937_64& random) {
    const uint64_t bits = random();
    // Bit 0 picks the sign, bits 1 to 4 the class, and the bits from 8 up the shift or the
    // exponent offset.
    const uint16_t sign = (bits & 1) != 0 ? 0x8000 : 0;
    // The explicit integer bit is set, so most operands are normal; the zero and denormal classes
    // clear or shift it.
    uint64_t significand = random() | 0x8000000000000000;
    uint16_t exponent = 0;
    switch ((bits >> 1) % 16) {
    case 0:
        exponent = 0;
        significand = 0;
        break;
    case 1:
        exponent = 0;
        // A shift of 1 to 63 places with exponent 0 gives a denormal with its integer bit clear; a
        // shift of 63 leaves only bit 0.
        significand >>= 1 + (bits >> 8) % 63;
        break;
    case 2:
        exponent = 0x7FFF;
        significand = 0x8000000000000000;
        break;
    case 3:
        exponent = 0x7FFF;
        // Bit 62 set with an all-ones exponent gives a quiet NaN with a random payload.
        significand |= 0x4000000000000000;
        break;
    // Exponents within 64 of the smallest and the largest normal ones, to reach underflow and
    // overflow.
    case 4: exponent = static_cast<uint16_t>(1 + (bits >> 8) % 64); break;
    case 5: exponent = static_cast<uint16_t>(0x7FFE - (bits >> 8) % 64); break;
    // Keeping only the top 24 significand bits makes the value exact in single precision; it then
    // falls through to an ordinary exponent.
    case 6: significand &= 0xFFFFFF0000000000; [[fallthrough]];
    // (bits >> 8) % 140 ranges 0 to 139, so the exponent spans 3FFFh-70 to 3FFFh+69.
    default: exponent = static_cast<uint16_t>(0x3FFF - 70 + (bits >> 8) % 140); break;
    }
    return {significand, static_cast<uint16_t>(sign | exponent)};
}

// Maps the host's raised fenv flags onto status-word bits. Standard fenv has no denormal flag, so
// DE is never set here, and callers mask it off the emulated side.
uint16_t HostExceptions() {
    const int raised = fetestexcept(FE_ALL_EXCEPT);
    uint16_t flags = 0;
    flags |= (raised & FE_INVALID) != 0 ? IE : 0;
    flags |= (raised & FE_DIVBYZERO) != 0 ? ZE : 0;
    flags |= (raised & FE_OVERFLOW) != 0 ? OE : 0;
    flags |= (raised & FE_UNDERFLOW) != 0 ? UE : 0;
    flags |= (raised & FE_INEXACT) != 0 ? PE : 0;
    return flags;
}

// Runs `compute` with the host's x87 under `control` and collects its flags.
template <typename T> T OnHostUnder(uint16_t control, uint16_t& flags, const std::function<T()>& compute) {
    // Saves the host control word and restores it at the end, so the surrounding test code runs
    // under its usual settings.
    fpu_control_t saved = 0;
    _FPU_GETCW(saved);
    fpu_control_t wanted = control;
    _FPU_SETCW(wanted);
    // Flags are cleared before and after compute, so only its own flags are reported and none leak
    // into later host arithmetic.
    feclearexcept(FE_ALL_EXCEPT);
    const T result = compute();
    flags = HostExceptions();
    feclearexcept(FE_ALL_EXCEPT);
    _FPU_SETCW(saved);
    return result;
}

// Owns its own Memory and Fpu and no CPU; each instruction goes straight to Fpu::Execute as an
// EscapeInstruction.
class FpuDifferentialTest : public testing::Test {
protected:
    // Every instruction claims code address 1000:0100 with its operand at 1000:offset, and any
    // result other than Done fails the test.
    void Execute(uint8_t opcode, uint8_t modrm, uint16_t offset = kOperandAt) {
        EscapeInstruction instruction;
        instruction.opcode = opcode;
        instruction.modrm = modrm;
        instruction.codeSegment = 0x1000;
        instruction.codeOffset = 0x100;
        instruction.operand = {kBase, offset};
        ASSERT_EQ(fpu_.Execute(instruction, ax_), EscapeResult::Done);
    }
    // Writes the significand low byte first and then the sign and exponent word, and pushes them
    // with FLD TBYTE; each call is one push.
    void Load(const ExtendedReal& value) {
        for (unsigned i = 0; i < 8; ++i) {
            memory_.Write8(kBase + kOperandAt + i, static_cast<uint8_t>(value.significand >> (8 * i)));
        }
        memory_.Write16(0x1000, kOperandAt + 8, value.signExponent);
        Execute(0xDB, 0x28); // FLD TBYTE
    }
    // A fresh coprocessor under `control` with ST(0) = a and ST(1) = b.
    void Prepare(uint16_t control, const ExtendedReal& a, const ExtendedReal& b) {
        fpu_.Initialize();
        memory_.Write16(0x1000, kOperandAt, control);
        // FLDCW reads the control word from the operand slot before Load overwrites that slot with
        // the ten-byte values.
        Execute(0xD9, 0x28); // FLDCW
        // b is pushed first, so the later push of a leaves a in ST(0) and b in ST(1).
        Load(b);
        Load(a);
    }
    uint16_t Flags() const { return fpu_.StatusWord() & (IE | ZE | OE | UE | PE); }

    Memory memory_;
    Fpu fpu_{memory_};
    uint16_t ax_ = 0;
    // A fixed seed draws the same operands on every run, so a failure repeats.
    std::mt19937_64 random_{20261213};
};

// One encoding run with ST(0)=a and ST(1)=b, paired with the host expression that should give the
// same value.
struct ArithmeticForm {
    const char* name;
    uint8_t opcode;
    uint8_t modrm;
    unsigned resultIn; // the stack slot that holds the result afterwards
    // Always takes a and b in that order; reversed forms such as FSUBR swap them inside the
    // lambda.
    long double (*compute)(long double a, long double b);
};

// The popping forms read the result from slot 0, because the pop moves the value written to ST(1)
// down into ST(0). The ST1,ST forms compute b - a for FSUB and a - b for FSUBR, the reverse of the
// ST,ST1 forms.
const std::vector<ArithmeticForm> kForms = {
    {"FADD ST,ST1", 0xD8, 0xC1, 0, [](long double a, long double b) { return a + b; }},
    {"FMUL ST,ST1", 0xD8, 0xC9, 0, [](long double a, long double b) { return a * b; }},
    {"FSUB ST,ST1", 0xD8, 0xE1, 0, [](long double a, long double b) { return a - b; }},
    {"FSUBR ST,ST1", 0xD8, 0xE9, 0, [](long double a, long double b) { return b - a; }},
    {"FDIV ST,ST1", 0xD8, 0xF1, 0, [](long double a, long double b) { return a / b; }},
    {"FDIVR ST,ST1", 0xD8, 0xF9, 0, [](long double a, long double b) { return b / a; }},
    {"FSUB ST1,ST", 0xDC, 0xE9, 1, [](long double a, long double b) { return b - a; }},
    {"FSUBR ST1,ST", 0xDC, 0xE1, 1, [](long double a, long double b) { return a - b; }},
    {"FDIVP ST1,ST", 0xDE, 0xF9, 0, [](long double a, long double b) { return b / a; }},
    {"FDIVRP ST1,ST", 0xDE, 0xF1, 0, [](long double a, long double b) { return a / b; }},
    {"FADDP ST1,ST", 0xDE, 0xC1, 0, [](long double a, long double b) { return b + a; }},
};

// 6 control words times 400 pairs times 11 forms gives 26,400 checks of value and flags.
TEST_F(FpuDifferentialTest, ArithmeticAgreesWithTheHost) {
    for (const uint16_t control : kControls) {
        for (int i = 0; i < kCasesPerControl; ++i) {
            const ExtendedReal a = RandomOperand(random_);
            const ExtendedReal b = RandomOperand(random_);
            for (const ArithmeticForm& form : kForms) {
                Prepare(control, a, b);
                Execute(form.opcode, form.modrm);
                // volatile stops the compiler from folding the host arithmetic or moving it
                // outside the window where OnHostUnder has set the control word.
                volatile long double x = FromExtended(a);
                volatile long double y = FromExtended(b);
                uint16_t flags = 0;
                const long double expected =
                    OnHostUnder<long double>(control, flags, [&] { return form.compute(x, y); });
                ASSERT_EQ(fpu_.St(form.resultIn), ToExtended(expected))
                    << form.name << " control " << std::hex << control << " a " << testing::PrintToString(a) << " b "
                    << testing::PrintToString(b);
                // DE is removed from the emulated flags because the host reports none.
                ASSERT_EQ(Flags() & ~DE, flags)
                    << form.name << " a " << testing::PrintToString(a) << " b " << testing::PrintToString(b);
            }
        }
    }
}

TEST_F(FpuDifferentialTest, ComparisonsAgreeWithTheHost) {
    for (int i = 0; i < kCasesPerControl * 4; ++i) {
        const ExtendedReal a = RandomOperand(random_);
        // One pair in eight compares a value with itself, so the equal case comes up often.
        const ExtendedReal b = random_() % 8 == 0 ? a : RandomOperand(random_);
        Prepare(Fpu::kInitialControl, a, b);
        Execute(0xDD, 0xE1); // FUCOM ST1
        const long double x = FromExtended(a);
        const long double y = FromExtended(b);
        uint16_t expected = 0;
        // Unordered is tested first, because a NaN makes both < and == false. Greater falls
        // through with all three codes clear.
        if (std::isunordered(x, y)) {
            expected = C3 | C2 | C0;
        } else if (x < y) {
            expected = C0;
        } else if (x == y) {
            expected = C3;
        }
        ASSERT_EQ(fpu_.StatusWord() & (C3 | C2 | C0), expected)
            << testing::PrintToString(a) << " " << testing::PrintToString(b);
    }
}

TEST_F(FpuDifferentialTest, ConversionsAgreeWithTheHost) {
    for (const uint16_t control : kControls) {
        for (int i = 0; i < kCasesPerControl; ++i) {
            ExtendedReal a = RandomOperand(random_);
            // Half of the operands with an exponent above 2^70 are pulled down to a scale of 2^0
            // to 2^64 (i is even, so i % 66 is 0 to 64). Integer stores then also see values that
            // fit.
            if (i % 2 == 0 && a.Exponent() > 0x3FFF + 70) {
                a.signExponent = static_cast<uint16_t>((a.signExponent & 0x8000) | (0x3FFF + i % 66));
            }
            volatile long double x = FromExtended(a);
            uint16_t flags = 0;

            // Each conversion starts from a fresh stack so flags from the previous one do not
            // carry over; a is passed twice only because Prepare takes two values.
            Prepare(control, a, a);
            Execute(0xD9, 0x18, kResultAt); // FSTP DWORD
            const float single = OnHostUnder<float>(control, flags, [&] { return static_cast<float>(x); });
            uint32_t singleBits = 0;
            std::memcpy(&singleBits, &single, 4);
            // The stored single is rebuilt from two little-endian words at kResultAt.
            ASSERT_EQ(memory_.Read16(0x1000, kResultAt) | (uint32_t{memory_.Read16(0x1000, kResultAt + 2)} << 16),
                      singleBits)
                << testing::PrintToString(a);
            ASSERT_EQ(Flags() & ~DE, flags) << "FSTP DWORD " << testing::PrintToString(a);

            Prepare(control, a, a);
            Execute(0xDF, 0x38, kResultAt); // FISTP QWORD
            // llrintl rounds under the host's current rounding mode, as FISTP does under the
            // emulated control word.
            const long long integer = OnHostUnder<long long>(control, flags, [&] { return llrintl(x); });
            uint64_t stored = 0;
            for (unsigned byte = 0; byte < 8; ++byte) {
                stored |= uint64_t{memory_.Read8(kBase + kResultAt + byte)} << (8 * byte);
            }
            ASSERT_EQ(stored, static_cast<uint64_t>(integer)) << testing::PrintToString(a);
            ASSERT_EQ(Flags(), flags) << "FISTP QWORD " << testing::PrintToString(a);

            Prepare(control, a, a);
            Execute(0xD9, 0xFA); // FSQRT
            const long double root = OnHostUnder<long double>(control, flags, [&] { return sqrtl(x); });
            // Only the root's value is compared, not its flags.
            ASSERT_EQ(fpu_.St(0), ToExtended(root)) << testing::PrintToString(a);
        }
    }
}

// FNSTENV also masks every host exception, so FLDENV reloads the saved environment at once to
// restore the masks. The tag word is FFFFh only when every host register is empty.
uint16_t HostTagWord() {
    std::array<uint16_t, 14> environment{};
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment));
    return environment[4]; // the 32-bit layout: control, status, then tags, each in four bytes
}

TEST_F(FpuDifferentialTest, EveryEncodingLeavesTheHostAsItWas) {
    // Each encoding on an empty, a half full and a full stack, with every
    // exception unmasked and random bytes as its memory operand: the host
    // must neither trap nor keep anything on its own register stack.
    fpu_control_t hostControl = 0;
    // The host control word before any emulated instruction, compared after each one.
    _FPU_GETCW(hostControl);
    // Depth 0 makes register operands underflow; depth 8 fills the stack, so any push overflows.
    for (const unsigned depth : {0u, 4u, 8u}) {
        for (unsigned opcode = 0xD8; opcode <= 0xDF; ++opcode) {
            for (unsigned modrm = 0; modrm < 256; ++modrm) {
                fpu_.Initialize();
                for (unsigned i = 0; i < depth; ++i) {
                    Load(RandomOperand(random_));
                }
                memory_.Write16(0x1000, kOperandAt, 0x0040);
                Execute(0xD9, 0x28); // FLDCW: everything unmasked
                // 94 random bytes cover the largest memory operand, the 16-bit FSAVE image of 14
                // plus 80 bytes.
                for (unsigned i = 0; i < 94; ++i) {
                    memory_.Write8(kBase + kResultAt + i, static_cast<uint8_t>(random_()));
                }
                EscapeInstruction instruction;
                instruction.opcode = static_cast<uint8_t>(opcode);
                instruction.modrm = static_cast<uint8_t>(modrm);
                instruction.operand = {kBase, kResultAt};
                // The EscapeResult is ignored; this test asks only that the host is left as it
                // was.
                fpu_.Execute(instruction, ax_);
                ASSERT_EQ(HostTagWord(), 0xFFFF) << std::hex << opcode << " " << modrm << " depth " << depth;
                fpu_control_t control = 0;
                _FPU_GETCW(control);
                ASSERT_EQ(control, hostControl) << std::hex << opcode << " " << modrm;
            }
        }
    }
}

} // namespace
} // namespace kestrel::dos::test
