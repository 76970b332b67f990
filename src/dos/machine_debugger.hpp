#pragma once
// What a debugger attached to the machine is told and asked while the
// program runs: between slices whether to pause, and at a breakpoint or a
// fault that would end the program whether to stop there instead.

#include <cstdint>

namespace kestrel::dos {

class MachineDebugger {
public:
    // What reached the machine that a debugger may want to stop at.
    enum class Trap : uint8_t {
        Breakpoint, // INT 3 reached the BIOS's handler; CS:IP is after it
        DivideError,
        BoundRange,
        InvalidOpcode,
        StackFault,
        GeneralProtection,
        CoprocessorError,
    };

    // Asked between slices of instructions and waits: true pauses the run.
    virtual bool PauseRequested() = 0;
    // True stops the program here (a fault then leaves CS:IP at the faulting
    // instruction, its frame taken off the stack); false lets the machine go
    // on as it would without a debugger.
    virtual bool Trapped(Trap trap) = 0;

protected:
    ~MachineDebugger() = default;
};

} // namespace kestrel::dos
