#pragma once
// The machine as a debugger drives it: registers, memory by linear address,
// breakpoints, and runs that end in a stop the debugger can report.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "dos/debug/breakpoint_set.hpp"
#include "dos/machine.hpp"

namespace kestrel::dos {

// Signal numbers as the remote protocol names stops.
namespace stop_signal {
inline constexpr uint8_t kInterrupt = 2; // SIGINT: the debugger interrupted the run
inline constexpr uint8_t kIllegal = 4;   // SIGILL: invalid opcode
inline constexpr uint8_t kTrap = 5;      // SIGTRAP: a step or a breakpoint
inline constexpr uint8_t kFloatingPoint = 8;
inline constexpr uint8_t kKill = 9;
inline constexpr uint8_t kSegmentation = 11; // SIGSEGV: a general protection, stack or BOUND fault
} // namespace stop_signal

// Why a run ended: the program stopped with `signal`, or it has ended.
struct StopEvent {
    uint8_t signal = stop_signal::kTrap;
    std::optional<ProgramExit> exit;
};

class DebugTarget final : public MachineDebugger {
public:
    // Asked between slices of a run whether the debugger wants it stopped.
    using InterruptCheck = std::function<bool()>;

    explicit DebugTarget(Machine& machine);
    ~DebugTarget();
    DebugTarget(const DebugTarget&) = delete;
    DebugTarget& operator=(const DebugTarget&) = delete;

    Cpu& Processor() { return machine_.Processor(); }
    const Fpu& Coprocessor() { return machine_.Coprocessor(); }

    // Bytes at linear addresses; nothing when the range runs past memory.
    std::optional<std::vector<uint8_t>> ReadMemory(uint32_t address, std::size_t length) const;
    bool WriteMemory(uint32_t address, std::span<const uint8_t> bytes);

    BreakpointSet& Breakpoints() { return breakpoints_; }

    // Runs one instruction. An interrupt handler of the BIOS entered on
    // the way (an INT the program calls, or a device's interrupt) runs to
    // its return, as a single step over it.
    StopEvent Step(const InterruptCheck& interrupted);
    // Runs until a breakpoint, a fault, the program's end, or until
    // `interrupted` answers true.
    StopEvent Continue(const InterruptCheck& interrupted);
    // The next fault ends the program as it would without a debugger,
    // instead of stopping it.
    void PassNextFault() { passFault_ = true; }
    // Lets the program run on without the debugger, to its end.
    ProgramExit Detach();

    // A stop the machine was asked for from outside (a signal), or 0.
    int StopSignal() const { return machine_.StopSignal(); }

    // CS:IP as a linear address.
    uint32_t ProgramCounter() const;

    bool PauseRequested() override;
    bool Trapped(Trap trap) override;

private:
    // Runs the machine for `budget` instructions and says why it stopped,
    // or nothing when the budget was spent.
    std::optional<StopEvent> RunSlice(uint64_t budget);
    // Runs until CS leaves the BIOS segment.
    std::optional<StopEvent> LeaveBios();
    bool InBios() const;

    Machine& machine_;
    BreakpointSet breakpoints_;
    const InterruptCheck* interrupted_ = nullptr;
    std::optional<uint8_t> stopSignal_;
    bool passFault_ = false;
};

} // namespace kestrel::dos
