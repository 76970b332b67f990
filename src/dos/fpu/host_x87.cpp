/*
 * Carries out coprocessor instructions on the host's own x87. Each function loads its 80-bit
 * operands with FLD TBYTE, runs one instruction, captures the status word right after it, then
 * stores any results and pops the host stack back to the depth it started with, all inside OnHost.
 * OnHost installs the emulated control word with all six exception masks set and clears stale
 * flags first. The status handed back therefore shows only what this one instruction raised, with
 * the hardware's own condition codes.
 */
#include "dos/fpu/host_x87.hpp"

#if !defined(__x86_64__) && !defined(__i386__)
#error "The DOS machine's coprocessor does its arithmetic on the host's x87 unit: build kestrel_dos on an x86 host"
#endif

namespace kestrel::dos::host_x87 {

namespace {

// Runs `body` (asm that leaves the host's register stack as it found it)
// under the emulated control word with every exception masked. The statements
// around it touch only the control and status words, which the compiler never
// uses in code without long double; flags left behind are cleared before the
// next operation, so no one sees them.
template <typename Body> void OnHost(uint16_t control, Body body) {
    uint16_t saved = 0;
    // Setting all six mask bits keeps the host from trapping, while rounding and precision control
    // still come from the emulated word.
    const uint16_t masked = control | kExceptionFlags;
    asm volatile("fnstcw %0" : "=m"(saved) : : "memory");
    // Loading the control word is slow; most programs keep the host's own.
    const bool switchControl = saved != masked;
    if (switchControl) {
        asm volatile("fldcw %0" : : "m"(masked) : "memory");
    }
    // Clears flags left by earlier operations, so the status that body stores reflects only its
    // own instruction.
    asm volatile("fnclex" : : : "memory");
    body();
    // Puts the host's word back, so code outside this call keeps its own rounding and precision.
    if (switchControl) {
        asm volatile("fldcw %0" : : "m"(saved) : "memory");
    }
}

} // namespace

// Each asm statement below loads its operands with FLD TBYTE, which never
// raises an exception, and reads the status word right after the one
// instruction it is about, before a pop clears C1.

Outcome Arithmetic(ArithmeticOp operation, uint16_t control, const ExtendedReal& dest, const ExtendedReal& other) {
    Outcome out;
    OnHost(control, [&] {
        switch (operation) {
        case ArithmeticOp::Add:
            // Operands load other first, so ST(0) is dest and ST(1) is other, and the operation
            // computes ST(0) = ST(0) op ST(1). The FSTP TBYTE stores and pops the result, and the
            // last FSTP discards other.
            asm volatile("fldt %3\n\tfldt %2\n\tfadd %%st(1), %%st\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(dest), "m"(other)
                         : "st", "st(1)");
            break;
        case ArithmeticOp::Multiply:
            asm volatile("fldt %3\n\tfldt %2\n\tfmul %%st(1), %%st\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(dest), "m"(other)
                         : "st", "st(1)");
            break;
        case ArithmeticOp::Subtract:
            asm volatile("fldt %3\n\tfldt %2\n\tfsub %%st(1), %%st\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(dest), "m"(other)
                         : "st", "st(1)");
            break;
        case ArithmeticOp::SubtractReversed:
            // FSUBR reverses the operands, so the result is other minus dest: dest 2 and other 5
            // give 3.
            asm volatile("fldt %3\n\tfldt %2\n\tfsubr %%st(1), %%st\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(dest), "m"(other)
                         : "st", "st(1)");
            break;
        case ArithmeticOp::Divide:
            asm volatile("fldt %3\n\tfldt %2\n\tfdiv %%st(1), %%st\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(dest), "m"(other)
                         : "st", "st(1)");
            break;
        case ArithmeticOp::DivideReversed:
            // FDIVR likewise gives other / dest: dest 4 and other 10 give 2.5.
            asm volatile("fldt %3\n\tfldt %2\n\tfdivr %%st(1), %%st\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(dest), "m"(other)
                         : "st", "st(1)");
            break;
        }
    });
    return out;
}

Outcome Compare(bool unordered, uint16_t control, const ExtendedReal& st0, const ExtendedReal& other) {
    Outcome out;
    OnHost(control, [&] {
        if (unordered) {
            // ST(0) is compared against ST(1), and FUCOMPP pops both, leaving the stack empty
            // again. The unordered form raises invalid only for signaling NaNs, while FCOMPP
            // raises it for any NaN.
            asm volatile("fldt %2\n\tfldt %1\n\tfucompp\n\tfnstsw %0"
                         : "=m"(out.status)
                         : "m"(st0), "m"(other)
                         : "st", "st(1)");
        } else {
            asm volatile("fldt %2\n\tfldt %1\n\tfcompp\n\tfnstsw %0"
                         : "=m"(out.status)
                         : "m"(st0), "m"(other)
                         : "st", "st(1)");
        }
    });
    return out;
}

Outcome Test(uint16_t control, const ExtendedReal& st0) {
    Outcome out;
    OnHost(control, [&] {
        // The status is read before FSTP discards the loaded copy.
        asm volatile("fldt %1\n\tftst\n\tfnstsw %0\n\tfstp %%st(0)" : "=m"(out.status) : "m"(st0) : "st");
    });
    return out;
}

Outcome Examine(uint16_t control, const ExtendedReal& st0) {
    Outcome out;
    OnHost(control, [&] {
        // FXAM's class in C3, C2 and C0 and the sign in C1 are all the caller gets; no value is
        // returned.
        asm volatile("fldt %1\n\tfxam\n\tfnstsw %0\n\tfstp %%st(0)" : "=m"(out.status) : "m"(st0) : "st");
    });
    return out;
}

Outcome OnTop(UnaryOp operation, uint16_t control, const ExtendedReal& st0) {
    Outcome out;
    // FPTAN, FSINCOS and FXTRACT push a second result, except when the operand
    // is out of range (C2 set): the host's TOP says how many values there are.
    uint8_t two = 0;
    OnHost(control, [&] {
        switch (operation) {
        case UnaryOp::SquareRoot:
            // Each single-result case replaces ST(0) in place, and FSTP TBYTE takes it off,
            // leaving the host stack as it was.
            asm volatile("fldt %2\n\tfsqrt\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0)
                         : "st");
            break;
        case UnaryOp::RoundToInteger:
            asm volatile("fldt %2\n\tfrndint\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0)
                         : "st");
            break;
        case UnaryOp::TwoToXMinusOne:
            asm volatile("fldt %2\n\tf2xm1\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0)
                         : "st");
            break;
        case UnaryOp::Sine:
            asm volatile("fldt %2\n\tfsin\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0)
                         : "st");
            break;
        case UnaryOp::Cosine:
            asm volatile("fldt %2\n\tfcos\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0)
                         : "st");
            break;
        case UnaryOp::Tangent:
            // DX keeps the status word after the load and AX the one after the instruction;
            // masking both with 0x3800 compares their TOP fields, and a difference sets two.
            // Example: TOP 6 after the load and 5 after a push differ, so the top value goes to
            // pushed and the one beneath to value. Equal TOPs jump straight to storing value
            // alone.
            asm volatile("fldt %[in]\n\tfnstsw %%ax\n\tmovw %%ax, %%dx\n\tfptan\n\tfnstsw %%ax\n\tmovw %%ax, %[sw]\n\t"
                         "andw $0x3800, %%ax\n\tandw $0x3800, %%dx\n\tcmpw %%ax, %%dx\n\tsetne %[two]\n\t"
                         "je 1f\n\tfstpt %[pushed]\n1:\n\tfstpt %[value]"
                         : [value] "=m"(out.value), [pushed] "+m"(out.pushed), [two] "=qm"(two), [sw] "=m"(out.status)
                         : [in] "m"(st0)
                         : "ax", "dx", "cc", "st", "st(1)");
            break;
        case UnaryOp::SineCosine:
            // Same sequence as the tangent case; FSINCOS pushes the cosine above the sine, so
            // pushed gets the cosine and value the sine.
            asm volatile(
                "fldt %[in]\n\tfnstsw %%ax\n\tmovw %%ax, %%dx\n\tfsincos\n\tfnstsw %%ax\n\tmovw %%ax, %[sw]\n\t"
                "andw $0x3800, %%ax\n\tandw $0x3800, %%dx\n\tcmpw %%ax, %%dx\n\tsetne %[two]\n\t"
                "je 1f\n\tfstpt %[pushed]\n1:\n\tfstpt %[value]"
                : [value] "=m"(out.value), [pushed] "+m"(out.pushed), [two] "=qm"(two), [sw] "=m"(out.status)
                : [in] "m"(st0)
                : "ax", "dx", "cc", "st", "st(1)");
            break;
        case UnaryOp::Extract:
            // Same sequence again; FXTRACT pushes the significand over the exponent, so pushed
            // gets the significand and value the exponent.
            asm volatile(
                "fldt %[in]\n\tfnstsw %%ax\n\tmovw %%ax, %%dx\n\tfxtract\n\tfnstsw %%ax\n\tmovw %%ax, %[sw]\n\t"
                "andw $0x3800, %%ax\n\tandw $0x3800, %%dx\n\tcmpw %%ax, %%dx\n\tsetne %[two]\n\t"
                "je 1f\n\tfstpt %[pushed]\n1:\n\tfstpt %[value]"
                : [value] "=m"(out.value), [pushed] "+m"(out.pushed), [two] "=qm"(two), [sw] "=m"(out.status)
                : [in] "m"(st0)
                : "ax", "dx", "cc", "st", "st(1)");
            break;
        }
    });
    // hasPushed is how the caller learns a second result exists. When nothing was pushed, pushed
    // is never written; the asm declares it read-write, so it keeps its earlier contents.
    out.hasPushed = two != 0;
    return out;
}

Outcome OnTopTwo(BinaryOp operation, uint16_t control, const ExtendedReal& st0, const ExtendedReal& st1) {
    Outcome out;
    OnHost(control, [&] {
        switch (operation) {
        case BinaryOp::PartialRemainder:
            // After the two loads, ST(0) is st0 and ST(1) is st1. FPREM replaces only ST(0), so
            // its result is stored and popped, and the final FSTP discards st1.
            asm volatile("fldt %3\n\tfldt %2\n\tfprem\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0), "m"(st1)
                         : "st", "st(1)");
            break;
        case BinaryOp::PartialRemainderIeee:
            asm volatile("fldt %3\n\tfldt %2\n\tfprem1\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0), "m"(st1)
                         : "st", "st(1)");
            break;
        case BinaryOp::Scale:
            asm volatile("fldt %3\n\tfldt %2\n\tfscale\n\tfnstsw %0\n\tfstpt %1\n\tfstp %%st(0)"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0), "m"(st1)
                         : "st", "st(1)");
            break;
        case BinaryOp::ArcTangent:
            // FPATAN pops by itself and leaves its result as the only value, so a single FSTP
            // TBYTE empties the stack; FYL2X and FYL2XP1 below work the same way.
            asm volatile("fldt %3\n\tfldt %2\n\tfpatan\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0), "m"(st1)
                         : "st", "st(1)");
            break;
        case BinaryOp::YLog2X:
            asm volatile("fldt %3\n\tfldt %2\n\tfyl2x\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0), "m"(st1)
                         : "st", "st(1)");
            break;
        case BinaryOp::YLog2XPlusOne:
            asm volatile("fldt %3\n\tfldt %2\n\tfyl2xp1\n\tfnstsw %0\n\tfstpt %1"
                         : "=m"(out.status), "=m"(out.value)
                         : "m"(st0), "m"(st1)
                         : "st", "st(1)");
            break;
        }
    });
    return out;
}

Outcome Constant(unsigned index, uint16_t control) {
    Outcome out;
    OnHost(control, [&] {
        switch (index) {
        // Indexes 0 to 5 follow the encodings D9 E8 to ED; the default, index 6 or any larger one,
        // loads zero.
        case 0: asm volatile("fld1\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        case 1: asm volatile("fldl2t\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        case 2: asm volatile("fldl2e\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        case 3: asm volatile("fldpi\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        case 4: asm volatile("fldlg2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        case 5: asm volatile("fldln2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        default: asm volatile("fldz\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : : "st"); break;
        }
    });
    return out;
}

Outcome Load(Format format, uint16_t control, const MemoryBytes& bytes) {
    Outcome out;
    OnHost(control, [&] {
        switch (format) {
        case Format::Real32:
            // The instruction's suffix sets how many bytes it reads from the start of bytes, 4
            // here, matching FormatSize; the rest of the array is ignored.
            asm volatile("flds %2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : "m"(bytes) : "st");
            break;
        case Format::Real64:
            asm volatile("fldl %2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : "m"(bytes) : "st");
            break;
        case Format::Int16:
            // FILD with the s, l and ll suffixes reads 16-, 32- and 64-bit integers; FBLD below
            // reads all ten bytes as packed BCD.
            asm volatile("filds %2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : "m"(bytes) : "st");
            break;
        case Format::Int32:
            asm volatile("fildl %2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : "m"(bytes) : "st");
            break;
        case Format::Int64:
            asm volatile("fildll %2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : "m"(bytes) : "st");
            break;
        case Format::PackedBcd:
            asm volatile("fbld %2\n\tfnstsw %0\n\tfstpt %1" : "=m"(out.status), "=m"(out.value) : "m"(bytes) : "st");
            break;
        }
    });
    return out;
}

Stored Store(Format format, uint16_t control, const ExtendedReal& value) {
    Stored out;
    OnHost(control, [&] {
        switch (format) {
        case Format::Real32:
            // Here the status is read after the store, because the store itself rounds and may
            // raise precision, overflow or invalid. Bytes past the format's size stay zero from
            // Stored's initializer.
            asm volatile("fldt %2\n\tfstps %1\n\tfnstsw %0" : "=m"(out.status), "=m"(out.bytes) : "m"(value) : "st");
            break;
        case Format::Real64:
            asm volatile("fldt %2\n\tfstpl %1\n\tfnstsw %0" : "=m"(out.status), "=m"(out.bytes) : "m"(value) : "st");
            break;
        case Format::Int16:
            // With invalid masked, an integer that does not fit is stored as the integer
            // indefinite, and the invalid flag in status tells the caller.
            asm volatile("fldt %2\n\tfistps %1\n\tfnstsw %0" : "=m"(out.status), "=m"(out.bytes) : "m"(value) : "st");
            break;
        case Format::Int32:
            asm volatile("fldt %2\n\tfistpl %1\n\tfnstsw %0" : "=m"(out.status), "=m"(out.bytes) : "m"(value) : "st");
            break;
        case Format::Int64:
            asm volatile("fldt %2\n\tfistpll %1\n\tfnstsw %0" : "=m"(out.status), "=m"(out.bytes) : "m"(value) : "st");
            break;
        case Format::PackedBcd:
            asm volatile("fldt %2\n\tfbstp %1\n\tfnstsw %0" : "=m"(out.status), "=m"(out.bytes) : "m"(value) : "st");
            break;
        }
    });
    return out;
}

} // namespace kestrel::dos::host_x87
