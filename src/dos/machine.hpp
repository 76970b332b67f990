#pragma once
// The whole DOS machine: memory, processor, BIOS, DOS and the devices around
// them, running one .COM program until it ends or is stopped.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/bios/bios_data_area.hpp"
#include "dos/bios/graphics_screen.hpp"
#include "dos/bios/keyboard_bios.hpp"
#include "dos/bios/system_bios.hpp"
#include "dos/bios/text_screen.hpp"
#include "dos/bios/time_bios.hpp"
#include "dos/bios/video_bios.hpp"
#include "dos/console/host_console.hpp"
#include "dos/console/standard_input.hpp"
#include "dos/cpu/cpu.hpp"
#include "dos/display.hpp"
#include "dos/files/dos_file_system.hpp"
#include "dos/fpu/fpu.hpp"
#include "dos/hardware/interrupt_controller.hpp"
#include "dos/hardware/io_ports.hpp"
#include "dos/hardware/programmable_timer.hpp"
#include "dos/hardware/vga_dac.hpp"
#include "dos/idle_polls.hpp"
#include "dos/machine_debugger.hpp"
#include "dos/memory.hpp"
#include "dos/mouse/mouse_driver.hpp"
#include "dos/services/dos_kernel.hpp"

namespace kestrel::dos {

// The exit status the host sees for a program's end: its return code when it
// ended itself, 130 after Ctrl+C or Ctrl+Break, 128 plus the signal when it
// was stopped from outside (131 for the stop key, Ctrl+\), and 255 when the
// machine ended it (a fault, or waiting on input that has ended).
int HostExitStatus(const ProgramExit& exit);

class Machine {
public:
    using Clock = std::chrono::steady_clock;
    // Instructions between looks at the keyboard, the timer and the screen.
    static constexpr uint64_t kSliceInstructions = 65536;

    // Drive C: is rooted at `driveRoot`; the processor is `model`.
    Machine(HostConsole& console, const std::filesystem::path& driveRoot, CpuModel model = CpuModel::I80486);

    // Loads a program from drive C: (a host file inside the root) with its
    // parameters as typed after the program's name.
    DosError LoadFile(const std::filesystem::path& program, std::string_view parameters);
    // Loads an image already in memory under a DOS name in the root.
    DosError LoadImage(std::span<const uint8_t> image, std::string_view fileName, std::string_view parameters);

    // Runs until the program ends.
    ProgramExit Run();
    // Runs until the program ends, or gives nothing once about `budget`
    // instructions have run (each wait for input or a device counting as a
    // thousand): for runs that must end, such as the fuzz tests'. Run
    // continues the program.
    std::optional<ProgramExit> RunFor(uint64_t budget);

    // Brings the terminal up to date with the program's screen and output,
    // as before a wait: for a debugger that has stopped the program.
    void ShowScreen();

    // Ends the program at the next slice. Safe in a signal handler.
    void RequestStop(int signal);
    // The signal of a stop requested and not yet acted on, or 0.
    int StopSignal() const { return stopSignal_.load(std::memory_order_relaxed); }

    // A debugger that may pause the run (RunFor then returns nothing) and
    // stop at breakpoints and faults; null detaches it.
    void AttachDebugger(MachineDebugger* debugger) { debugger_ = debugger; }

    Cpu& Processor() { return cpu_; }
    Memory& MainMemory() { return memory_; }
    // Times the machine slept through a tick because the program only
    // polled the keyboard.
    uint64_t IdleSleeps() const { return idle_.Sleeps(); }
    Fpu& Coprocessor() { return fpu_; }

private:
    HostCallStatus HandleHostCall(uint8_t number, Clock::time_point now);
    // Ends the program for a fault the processor raised at `vector`.
    HostCallStatus ServiceFault(uint8_t vector, InterruptFrame& frame);
    // INT 3 in the BIOS: nothing, unless a debugger stops there.
    HostCallStatus ServiceBreakpoint(InterruptFrame& frame);
    void PollKeyboard(Clock::time_point now);
    void ScheduleInterrupts(Clock::time_point now);
    // Whether the devices have something for the processor already, so that
    // a waiting service must not sleep.
    bool InterruptsWaiting() const;
    // Whether the devices have an interrupt raised for when the processor
    // takes interrupts again.
    bool DevicesWaiting() const;
    // Shows the display (at once, or at the display's pace while the program
    // only halts between interrupts) and waits for input or the next event.
    void Wait(Clock::time_point now, Display::Pace pace);
    // Counts a host call towards or against idle polling; true when the
    // program has only polled for a key long enough that the machine should
    // sleep until the next tick or key.
    bool IdleAfterCall(uint8_t number, IdleRole role, uint8_t function, HostCallStatus status);
    ProgramExit Finish(ProgramExit exit);

    HostConsole& console_;
    StandardInput input_;
    Memory memory_;
    BiosDataArea bda_;
    TextScreen screen_;
    InterruptController pic_;
    ProgrammableTimer timer_;
    IoPorts ports_;
    Fpu fpu_;
    Cpu cpu_;
    Display display_;
    KeyboardBios keyboard_;
    VideoBios video_;
    MouseDriver mouse_;
    TimeBios time_;
    SystemBios system_;
    DosFileSystem files_;
    DosKernel dos_;
    // Last, so that the processor keeps its place in the object (and its
    // state its cache lines); the members before only keep references to them.
    VgaDac dac_;
    GraphicsScreen graphics_;

    IdlePolls idle_;
    unsigned pendingTicks_ = 0;
    unsigned breakPresses_ = 0;
    // When to tell the user how to stop a program that has not ended after
    // a Ctrl+C or Ctrl+Break.
    std::optional<Clock::time_point> stopHintDue_;
    std::vector<KeyStroke> keys_;
    std::vector<PointerEvent> pointerEvents_;
    std::atomic<int> stopSignal_{0};
    MachineDebugger* debugger_ = nullptr;
    // Set by a host call when the debugger stopped the program in it.
    bool debuggerPaused_ = false;
    // When the display was last refreshed, kept across RunFor calls so that
    // a run in short slices still shows the screen.
    Clock::time_point lastRefresh_ = Clock::now();
};

} // namespace kestrel::dos
