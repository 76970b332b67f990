/*
 * Drives a Machine for the debugger, registering with it for its own lifetime and running it in
 * slices for Step and Continue. PauseRequested and Trapped record a stop in stopSignal_, which
 * RunSlice reports after each slice. interrupted_ and passFault_ hold only for the command in
 * progress. Breakpoints are armed only while Continue runs, so memory reads and writes between
 * commands see the program's own bytes.
 */
#include "dos/debug/debug_target.hpp"

#include <csignal>

#include "dos/bios/bios_rom.hpp"

namespace kestrel::dos {

namespace {

// A run to the end is one slice after another, none of them limited.
constexpr uint64_t kWholeRun = UINT64_MAX;

uint8_t SignalOf(MachineDebugger::Trap trap) {
    using Trap = MachineDebugger::Trap;
    switch (trap) {
    case Trap::Breakpoint: return stop_signal::kTrap;
    case Trap::InvalidOpcode: return stop_signal::kIllegal;
    case Trap::DivideError:
    case Trap::CoprocessorError: return stop_signal::kFloatingPoint;
    case Trap::BoundRange:
    case Trap::StackFault:
    case Trap::GeneralProtection: return stop_signal::kSegmentation;
    }
    return stop_signal::kTrap;
}

} // namespace

DebugTarget::DebugTarget(Machine& machine) : machine_(machine) { machine_.AttachDebugger(this); }

DebugTarget::~DebugTarget() { machine_.AttachDebugger(nullptr); }

std::optional<std::vector<uint8_t>> DebugTarget::ReadMemory(uint32_t address, std::size_t length) const {
    // The address may equal kMemorySize only with a zero length, which yields an empty vector. The
    // length is tested by subtraction, so the sum cannot overflow.
    if (address > kMemorySize || length > kMemorySize - address) {
        return std::nullopt;
    }
    const uint8_t* data = machine_.MainMemory().Data();
    return std::vector<uint8_t>(data + address, data + address + length);
}

bool DebugTarget::WriteMemory(uint32_t address, std::span<const uint8_t> bytes) {
    if (address > kMemorySize || bytes.size() > kMemorySize - address) {
        return false;
    }
    Memory& memory = machine_.MainMemory();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        memory.Write8(static_cast<uint32_t>(address + i), bytes[i]);
    }
    return true;
}

uint32_t DebugTarget::ProgramCounter() const {
    const Registers& regs = machine_.Processor().Regs();
    return PhysicalAddress(regs.segment[CS], regs.ip);
}

bool DebugTarget::InBios() const { return machine_.Processor().Regs().segment[CS] == BiosRom::kSegment; }

// stopSignal_ is cleared first, so only callbacks from this slice count. A program exit wins and
// is reported with the trap signal; an empty result means the budget ran out with no stop.
std::optional<StopEvent> DebugTarget::RunSlice(uint64_t budget) {
    stopSignal_.reset();
    if (auto exit = machine_.RunFor(budget)) {
        return StopEvent{stop_signal::kTrap, std::move(exit)};
    }
    if (stopSignal_) {
        return StopEvent{*stopSignal_, std::nullopt};
    }
    return std::nullopt;
}

std::optional<StopEvent> DebugTarget::LeaveBios() {
    while (InBios()) {
        // Runs one instruction at a time until CS leaves the BIOS segment.
        if (auto stop = RunSlice(1)) {
            return stop;
        }
    }
    return std::nullopt;
}

StopEvent DebugTarget::Step(const InterruptCheck& interrupted) {
    interrupted_ = &interrupted;
    const Registers& regs = machine_.Processor().Regs();
    const uint16_t startCs = regs.segment[CS];
    const uint16_t startIp = regs.ip;
    const bool startedInBios = InBios();
    std::optional<StopEvent> stop;
    for (;;) {
        stop = RunSlice(1);
        if (stop || startedInBios || !InBios()) {
            break;
        }
        // An interrupt or a BIOS service entered: run it to its return. If
        // that was a device's interrupt taken before the instruction, the
        // instruction itself is still to be run.
        stop = LeaveBios();
        // Being back at the starting CS:IP means the interrupt came before the instruction, so the
        // loop runs another slice.
        if (stop || regs.segment[CS] != startCs || regs.ip != startIp) {
            break;
        }
    }
    interrupted_ = nullptr;
    passFault_ = false;
    machine_.ShowScreen();
    // With nothing to stop it, a step reports a default StopEvent.
    return stop.value_or(StopEvent{});
}

StopEvent DebugTarget::Continue(const InterruptCheck& interrupted) {
    if (breakpoints_.Contains(ProgramCounter())) {
        // Off the breakpoint first, or its own INT 3 would stop it at once.
        StopEvent stepped = Step(interrupted);
        // The step's result is returned as it is if the program exited, the signal is not the
        // trap, or the step landed on another breakpoint.
        if (stepped.exit || stepped.signal != stop_signal::kTrap || breakpoints_.Contains(ProgramCounter())) {
            return stepped;
        }
    }
    interrupted_ = &interrupted;
    breakpoints_.Arm(machine_.MainMemory());
    std::optional<StopEvent> stop;
    while (!stop) {
        stop = RunSlice(kWholeRun);
    }
    breakpoints_.Disarm(machine_.MainMemory());
    interrupted_ = nullptr;
    passFault_ = false;
    machine_.ShowScreen();
    return *stop;
}

ProgramExit DebugTarget::Detach() {
    breakpoints_.Disarm(machine_.MainMemory());
    // Memory is restored before detaching; the program then runs to its end with no debugger.
    machine_.AttachDebugger(nullptr);
    return machine_.Run();
}

bool DebugTarget::PauseRequested() {
    if (interrupted_ != nullptr && (*interrupted_)()) {
        stopSignal_ = stop_signal::kInterrupt;
        return true;
    }
    return false;
}

bool DebugTarget::Trapped(Trap trap) {
    if (trap == Trap::Breakpoint) {
        // Back onto the breakpoint's address, where the program goes on.
        Registers& regs = machine_.Processor().Regs();
        // INT 3 leaves IP past its byte. Only an armed breakpoint there rewinds it, so a program's
        // own INT 3 is not repeated. IP 0 wraps to FFFFh.
        const auto before = static_cast<uint16_t>(regs.ip - 1);
        if (breakpoints_.Armed(PhysicalAddress(regs.segment[CS], before))) {
            regs.ip = before;
        }
    } else if (passFault_) {
        // Answers false for this one fault and records no stop signal; a later fault stops again,
        // and a breakpoint trap is never passed on.
        passFault_ = false;
        return false;
    }
    stopSignal_ = SignalOf(trap);
    return true;
}

} // namespace kestrel::dos
