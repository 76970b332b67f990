// The coprocessor's operations on its register stack, after decoding: stack
// faults and their masked responses are worked out here, the arithmetic
// itself on the host's x87.

#include "dos/fpu/fpu.hpp"

namespace kestrel::dos {

namespace {

using namespace fpu_status;
using host_x87::ArithmeticOp;
using host_x87::BinaryOp;
using host_x87::Format;
using host_x87::UnaryOp;

// The arithmetic of D8's reg field, as ST(0) = ST(0) op operand; 2 and 3 are
// the comparisons.
constexpr std::array<ArithmeticOp, 8> kArithmeticOps = {
    ArithmeticOp::Add,      ArithmeticOp::Multiply,         ArithmeticOp::Add,    ArithmeticOp::Add,
    ArithmeticOp::Subtract, ArithmeticOp::SubtractReversed, ArithmeticOp::Divide, ArithmeticOp::DivideReversed};

} // namespace

// Pushes into the slot below TOP. A full slot is a stack overflow: with IE masked the indefinite
// is pushed instead, and with it unmasked TOP and the registers stay as they were.
void Fpu::Push(const ExtendedReal& value) {
    // This wraps modulo 8, so with TOP at 0 the push goes into slot 7.
    const unsigned slot = (top_ - 1) & 7;
    if (!empty_[slot]) {
        StackOverflow();
        if (!Masked(IE)) {
            return;
        }
        registers_[slot] = kRealIndefinite;
    } else {
        registers_[slot] = value;
        status_ &= ~C1;
    }
    // Both a normal push and a masked overflow reach this point.
    empty_[slot] = false;
    top_ = slot;
}

// The value stays in the register; only its empty flag and TOP change.
void Fpu::Pop() {
    empty_[top_] = true;
    top_ = (top_ + 1) & 7;
}

// Underflow clears C1 and overflow sets it; both set IE and SF.
void Fpu::StackUnderflow() { status_ = static_cast<uint16_t>((status_ | IE | SF) & ~C1); }

void Fpu::StackOverflow() { status_ |= IE | SF | C1; }

void Fpu::Raise(uint16_t exceptions) { status_ |= exceptions & kExceptions; }

// The host's exception flags always merge into status_, but the condition codes only do when
// nothing unmasked stops the instruction. For example, an unmasked ZE from a division keeps the
// old C1.
bool Fpu::Accept(uint16_t hostStatus, uint16_t conditions, bool memoryDestination) {
    const uint16_t raised = hostStatus & kExceptions;
    Raise(raised);
    // Unmasked invalid, denormal and zero-divide leave the destination alone;
    // a store to memory is also held back by overflow and underflow.
    const uint16_t stopping = memoryDestination ? (IE | DE | OE | UE) : (IE | DE | ZE);
    // With the control word 037Eh only IE is unmasked, so a raised IE survives "& ~control_" and
    // stops the instruction, while a raised PE does not.
    if ((raised & ~control_ & stopping) != 0) {
        return false;
    }
    // Only the bits named in conditions come from the host; the other status bits keep their
    // values.
    status_ = static_cast<uint16_t>((status_ & ~conditions) | (hostStatus & conditions));
    return true;
}

// ES and B track whether any flagged exception is unmasked, so clearing flags or changing masks
// can raise or drop a pending exception.
void Fpu::UpdateErrorSummary() {
    if ((status_ & kExceptions & ~control_) != 0) {
        status_ |= ES | B;
    } else {
        status_ &= static_cast<uint16_t>(~(ES | B));
    }
}

// An empty operand is an underflow. With IE masked the destination gets the indefinite and a
// popping form still pops.
void Fpu::Arithmetic(unsigned operation, unsigned dest, const ExtendedReal& other, bool otherEmpty, bool pop) {
    if (StEmpty(dest) || otherEmpty) {
        StackUnderflow();
        if (Masked(IE)) {
            SetSt(dest, kRealIndefinite);
            if (pop) {
                Pop();
            }
        }
        return;
    }
    // The callers never pass 2 or 3, which are the compares.
    const Outcome outcome = host_x87::Arithmetic(kArithmeticOps[operation], control_, St(dest), other);
    // Only C1 (rounding up) is taken from the host. A stopped instruction keeps ST(dest) and skips
    // the pop.
    if (Accept(outcome.status, C1)) {
        SetSt(dest, outcome.value);
        if (pop) {
            Pop();
        }
    }
}

// pops is 0, 1 or 2 for FCOM, FCOMP and FCOMPP. A masked underflow reports unordered (C3, C2 and
// C0 set).
void Fpu::Compare(bool unordered, const ExtendedReal& other, bool otherEmpty, unsigned pops) {
    if (StEmpty(0) || otherEmpty) {
        StackUnderflow();
        if (!Masked(IE)) {
            return;
        }
        status_ |= C3 | C2 | C0;
    } else if (!Accept(host_x87::Compare(unordered, control_, St(0), other).status, kConditions)) {
        return;
    }
    // The pops happen only when the compare was not stopped.
    for (unsigned i = 0; i < pops; ++i) {
        Pop();
    }
}

// Conversion exceptions are checked before the push, and Push may still signal a stack overflow
// afterwards.
void Fpu::LoadFromMemory(Format format, MemoryOperand where) {
    const Outcome loaded = host_x87::Load(format, control_, ReadBytes(where, host_x87::FormatSize(format)));
    if (Accept(loaded.status, 0)) {
        Push(loaded.value);
    }
}

// memoryDestination lets overflow and underflow stop the store as well, and then memory is left
// untouched.
void Fpu::StoreToMemory(Format format, MemoryOperand where, bool pop) {
    const unsigned size = host_x87::FormatSize(format);
    if (StEmpty(0)) {
        StackUnderflow();
        if (Masked(IE)) {
            // The indefinite in the destination's format.
            WriteBytes(where, host_x87::Store(format, control_, kRealIndefinite).bytes, size);
            if (pop) {
                Pop();
            }
        }
        return;
    }
    const host_x87::Stored stored = host_x87::Store(format, control_, St(0));
    // Only C1 comes from the host; a stopped store skips both the write and the pop.
    if (Accept(stored.status, C1, true)) {
        WriteBytes(where, stored.bytes, size);
        if (pop) {
            Pop();
        }
    }
}

// A masked underflow pushes the indefinite, and that push can itself overflow.
void Fpu::LoadRegister(unsigned source) {
    if (StEmpty(source)) {
        StackUnderflow();
        if (Masked(IE)) {
            Push(kRealIndefinite);
        }
        return;
    }
    Push(St(source));
}

// FSTP ST(0) copies ST(0) onto itself and then pops it.
void Fpu::StoreRegister(unsigned dest, bool pop) {
    if (StEmpty(0)) {
        StackUnderflow();
        if (!Masked(IE)) {
            return;
        }
        SetSt(dest, kRealIndefinite);
    } else {
        SetSt(dest, St(0));
        status_ &= ~C1;
    }
    if (pop) {
        Pop();
    }
}

// With IE masked, each empty side first becomes the indefinite, and then the swap runs as usual.
void Fpu::Exchange(unsigned other) {
    if (StEmpty(0) || StEmpty(other)) {
        StackUnderflow();
        if (!Masked(IE)) {
            return;
        }
        for (const unsigned i : {0u, other}) {
            if (StEmpty(i)) {
                SetSt(i, kRealIndefinite);
            }
        }
    } else {
        status_ &= ~C1;
    }
    const ExtendedReal top = St(0);
    SetSt(0, St(other));
    SetSt(other, top);
}

void Fpu::Constant(unsigned index) {
    const Outcome outcome = host_x87::Constant(index, control_);
    if (Accept(outcome.status, 0)) {
        Push(outcome.value);
    }
}

// FPTAN, FSINCOS and FXTRACT push a second result, so they need ST(7) empty. With IE masked,
// either fault leaves the indefinite in ST(0) and pushes another one.
void Fpu::TopOperation(UnaryOp operation) {
    const bool pushes =
        operation == UnaryOp::Tangent || operation == UnaryOp::SineCosine || operation == UnaryOp::Extract;
    if (StEmpty(0) || (pushes && !StEmpty(7))) {
        if (StEmpty(0)) {
            StackUnderflow();
        } else {
            StackOverflow();
        }
        if (Masked(IE)) {
            SetSt(0, kRealIndefinite);
            if (pushes) {
                Push(kRealIndefinite);
            }
        }
        return;
    }
    // The trigonometric operations also take C2, which the host sets when the argument is out of
    // range.
    const bool reduces = operation == UnaryOp::Sine || operation == UnaryOp::Cosine || operation == UnaryOp::Tangent ||
                         operation == UnaryOp::SineCosine;
    const Outcome outcome = host_x87::OnTop(operation, control_, St(0));
    if (Accept(outcome.status, reduces ? C1 | C2 : C1)) {
        SetSt(0, outcome.value);
        // The second result goes through Push, which marks the slot full and moves TOP.
        if (outcome.hasPushed) {
            Push(outcome.pushed);
        }
    }
}

// FPREM, FPREM1 and FSCALE write ST(0) and keep both operands. The other operations write ST(1)
// and pop, which leaves their result on top.
void Fpu::TopTwoOperation(BinaryOp operation) {
    const bool replacesTop = operation == BinaryOp::PartialRemainder || operation == BinaryOp::PartialRemainderIeee ||
                             operation == BinaryOp::Scale;
    const unsigned dest = replacesTop ? 0 : 1;
    if (StEmpty(0) || StEmpty(1)) {
        StackUnderflow();
        if (Masked(IE)) {
            SetSt(dest, kRealIndefinite);
            if (!replacesTop) {
                Pop();
            }
        }
        return;
    }
    const bool remainder = operation == BinaryOp::PartialRemainder || operation == BinaryOp::PartialRemainderIeee;
    const Outcome outcome = host_x87::OnTopTwo(operation, control_, St(0), St(1));
    // The partial remainders take all four condition codes: C2 for an incomplete reduction and C0,
    // C3 and C1 for the quotient's low bits.
    if (Accept(outcome.status, remainder ? kConditions : C1)) {
        SetSt(dest, outcome.value);
        if (!replacesTop) {
            Pop();
        }
    }
}

void Fpu::ChangeSign(bool absolute) {
    if (StEmpty(0)) {
        StackUnderflow();
        if (Masked(IE)) {
            SetSt(0, kRealIndefinite);
        }
        return;
    }
    ExtendedReal& top = StRef(0);
    // FABS clears bit 15 and FCHS flips it; no host call is made and no exception arises, even for
    // a NaN.
    top.signExponent = absolute ? top.signExponent & 0x7FFF : top.signExponent ^ 0x8000;
    status_ &= ~C1;
}

// FTST when examine is false, FXAM when it is true.
void Fpu::Test(bool examine) {
    if (StEmpty(0)) {
        if (examine) { // FXAM reports "empty" with the sign of what the register holds
            const uint16_t sign = St(0).Negative() ? C1 : 0;
            status_ = static_cast<uint16_t>((status_ & ~kConditions) | C3 | C0 | sign);
            return;
        }
        StackUnderflow();
        if (Masked(IE)) {
            status_ |= C3 | C2 | C0;
        }
        return;
    }
    const Outcome outcome = examine ? host_x87::Examine(control_, St(0)) : host_x87::Test(control_, St(0));
    // The return value does not matter because nothing is written back; if the instruction is
    // stopped, the old condition codes stay.
    Accept(outcome.status, kConditions);
}

} // namespace kestrel::dos
