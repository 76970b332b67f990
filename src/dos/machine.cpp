/*
 * Builds the emulated PC and runs a loaded .COM program on it. RunFor is the main loop: it polls
 * the host console, raises timer, keyboard and mouse interrupts, refreshes the display, runs the
 * processor in slices and hands each trap to HandleHostCall. After a host call the loop decides
 * whether the program has ended, whether it only polls for keys and may sleep until the next tick,
 * or whether IP must move back so that the trap runs again. An attached debugger can pause at
 * faults, breakpoints or between slices. Every exit passes through Finish, which flushes the
 * screen first.
 */
#include "dos/machine.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "dos/bios/bios_rom.hpp"
#include "dos/host_call.hpp"
#include "dos/services/program_loader.hpp"

namespace kestrel::dos {

namespace {

constexpr auto kKeyboardPollInterval = std::chrono::milliseconds(1);
constexpr auto kRefreshInterval = std::chrono::milliseconds(20);
// Caps one host sleep, so stop requests and the screen are looked at again even when no tick is
// near.
constexpr auto kLongestWait = std::chrono::milliseconds(50);
constexpr uint8_t kCtrlBreakVector = 0x1B;
// Caps the backlog of timer ticks: after a long host stall the program sees at most eight IRQ 0s
// in a row, not hundreds.
constexpr unsigned kMaxPendingTicks = 8;
constexpr auto kStopHintDelay = std::chrono::seconds(1);
constexpr std::string_view kStopHint = "Press Ctrl+\\ again to stop the program.";
constexpr uint8_t kCtrlC = 0x03;
// The equipment word's bit for a math coprocessor.
constexpr uint16_t kCoprocessorInstalled = 0x0002;
// A budget that Run never spends.
constexpr uint64_t kUnlimited = UINT64_MAX;
// What a wait for the devices costs of a budget: about what a slow machine
// runs in the millisecond or more that it waits.
constexpr uint64_t kInstructionsPerWait = 1000;

// Fills from the right with the low `digits` hex digits and pads with zeros; higher digits are
// dropped. For example, Hex(0x1B, 4) gives "001B" and Hex(0x12345, 4) gives "2345".
std::string Hex(unsigned value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    }
    return text;
}

// Any vector not listed maps to InvalidOpcode, which covers kInvalidOpcode; ServiceFault is only
// reached for the five fault vectors.
MachineDebugger::Trap FaultTrap(uint8_t vector) {
    switch (vector) {
    case host_call::kDivideError: return MachineDebugger::Trap::DivideError;
    case host_call::kBoundRange: return MachineDebugger::Trap::BoundRange;
    case host_call::kStackFault: return MachineDebugger::Trap::StackFault;
    case host_call::kGeneralProtection: return MachineDebugger::Trap::GeneralProtection;
    default: return MachineDebugger::Trap::InvalidOpcode;
    }
}

} // namespace

// Follows the shell's 128-plus-signal rule. A break reports as if the program had got SIGINT. A
// stop carries the signal number in its code, so a stop from the keyboard reports 128 + SIGQUIT.
// The last return covers values outside the enumeration.
int HostExitStatus(const ProgramExit& exit) {
    switch (exit.kind) {
    case ExitKind::Normal: return exit.code;
    case ExitKind::Break: return 128 + SIGINT;
    case ExitKind::Stopped: return 128 + exit.code;
    case ExitKind::Fault: return 255;
    }
    return 255;
}

Machine::Machine(HostConsole& console, const std::filesystem::path& driveRoot, CpuModel model)
    : console_(console), input_(console), bda_(memory_), screen_(memory_, bda_), timer_(Clock::now()),
      ports_(pic_, timer_, screen_, dac_, [] { return Clock::now(); }), fpu_(memory_), cpu_(memory_, &ports_, model),
      display_(screen_, graphics_, dac_, memory_, console), keyboard_(bda_, console, input_),
      video_(screen_, graphics_, dac_, display_, console, memory_), mouse_(console, display_, bda_, memory_),
      time_(bda_), system_(bda_), files_(driveRoot),
      dos_(memory_, cpu_, console, input_, keyboard_, display_, screen_, files_), graphics_(memory_, bda_, dac_) {
    cpu_.AttachCoprocessor(&fpu_);
}

// The buffer holds one byte more than a .COM image may have. Filling it completely is how an
// oversized file is told apart without asking its size first.
DosError Machine::LoadFile(const std::filesystem::path& program, std::string_view parameters) {
    // Plain reads with error codes: a directory or an unreadable file is a
    // load failure like any other, not an exception.
    const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing path, or a path through something that is not a directory, means the file is
        // not there; every other open failure counts as access denied.
        return errno == ENOENT || errno == ENOTDIR ? DosError::FileNotFound : DosError::AccessDenied;
    }
    std::vector<uint8_t> image(kMaxComImage + 1);
    std::size_t size = 0;
    DosError error = DosError::None;
    struct stat info {};
    // Opening a directory read-only succeeds on POSIX, so it is refused here rather than by a
    // failing read.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error = DosError::AccessDenied;
    }
    while (error == DosError::None && size < image.size()) {
        const ssize_t n = ::read(fd, image.data() + size, image.size() - size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = DosError::AccessDenied;
        }
        // Zero means end of file; a negative result has already set the error.
        if (n <= 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error != DosError::None) {
        return error;
    }
    // Example: a read that filled all kMaxComImage + 1 bytes means the file is larger than a .COM
    // program may be.
    if (size > kMaxComImage) {
        return DosError::InsufficientMemory;
    }
    image.resize(size);
    return LoadImage(image, program.filename().string(), parameters);
}

DosError Machine::LoadImage(std::span<const uint8_t> image, std::string_view fileName, std::string_view parameters) {
    // DOS would load an image with an "MZ" header as an .EXE program.
    if (image.size() >= 2 && ((image[0] == 'M' && image[1] == 'Z') || (image[0] == 'Z' && image[1] == 'M'))) {
        return DosError::InvalidData;
    }
    // Each load rebuilds the machine from scratch. The coprocessor bit is ORed in only after the
    // data area has been initialized.
    memory_.Clear();
    BiosRom::Install(memory_);
    bda_.Initialize();
    bda_.SetWord(bda::kEquipment, bda_.Word(bda::kEquipment) | kCoprocessorInstalled);
    fpu_.Initialize();
    screen_.SetMode(0x03, true);
    dac_.LoadDefaultPalette();
    time_.Initialize();
    ProgramSetup setup;
    setup.dosPath = "C:\\" + DosUpper(fileName);
    setup.commandTail = CommandTailFor(parameters);
    // The program gets its memory from DOS's arena and its start registers in cpu_. A failed load
    // returns before DOS or the display are started.
    const auto loaded = LoadComProgram(memory_, dos_.Arena(), cpu_, image, setup);
    if (!loaded.Ok()) {
        return loaded.Error();
    }
    dos_.StartProgram(loaded.Value().psp);
    display_.Start();
    return DosError::None;
}

void Machine::ShowScreen() {
    display_.Refresh();
    console_.FlushAll();
}

// Only records the request; RunFor turns it into an exit at its next pass. The CPU's own stop
// request ends the current slice early.
void Machine::RequestStop(int signal) {
    stopSignal_.store(signal, std::memory_order_relaxed);
    cpu_.RequestStop();
}

void Machine::PollKeyboard(Clock::time_point now) {
    keys_.clear();
    console_.TakeKeys(keys_);
    for (const KeyStroke& key : keys_) {
        // The first Ctrl+Break or Ctrl+C starts the delay for the stop hint; later presses do not
        // move it.
        if ((key.ctrlBreak || key.character == kCtrlC) && !stopHintDue_) {
            stopHintDue_ = now + kStopHintDelay;
        }
        // On the second Ctrl+Break the keys after it in this batch are dropped, and pointer events
        // are not taken on this pass.
        if (key.ctrlBreak && ++breakPresses_ >= 2) {
            // A second Ctrl+Break ends even a program that ignores breaks.
            RequestStop(SIGQUIT);
            return;
        }
        keyboard_.KeyPressed(key);
    }
    pointerEvents_.clear();
    console_.TakePointer(pointerEvents_);
    for (const PointerEvent& event : pointerEvents_) {
        mouse_.PointerReported(event);
    }
}

void Machine::ScheduleInterrupts(Clock::time_point now) {
    // Example: three pending plus ten elapsed is capped at eight. At most one IRQ 0 is raised per
    // pass, and only once the previous one has been taken, so ticks wait here instead of merging
    // in the controller.
    pendingTicks_ = std::min(pendingTicks_ + timer_.TakeElapsedTicks(now), kMaxPendingTicks);
    if (pendingTicks_ > 0 && !pic_.Requested(InterruptController::kTimerIrq)) {
        pic_.Request(InterruptController::kTimerIrq);
        --pendingTicks_;
    }
    // One scan code at a time: the next is latched into port 60h only when IRQ 1 is neither
    // requested nor in service. A handler therefore reads its code before it changes.
    const bool keyboardBusy = pic_.Requested(InterruptController::kKeyboardIrq) ||
                              (pic_.InService() & (1u << InterruptController::kKeyboardIrq)) != 0;
    if (keyboard_.HasScanCodeWaiting() && !keyboardBusy) {
        ports_.SetKeyboardData(keyboard_.LatchNextScanCode());
        pic_.Request(InterruptController::kKeyboardIrq);
    }
    if (cpu_.InterruptsEnabled()) {
        // Only when IF is set; otherwise the request stays in the controller for a later pass.
        if (const auto vector = pic_.Acknowledge()) {
            cpu_.Interrupt(*vector);
        }
    }
    // IRQ 12 comes after the first controller's, as the second controller
    // is wired to its IRQ 2; the interrupt above, if any, has cleared IF.
    if (cpu_.InterruptsEnabled() && mouse_.EventWaiting()) {
        mouse_.EventInterruptRaised();
        cpu_.Interrupt(BiosRom::kMouseIrqVector);
    }
}

bool Machine::InterruptsWaiting() const { return cpu_.InterruptsEnabled() && DevicesWaiting(); }

bool Machine::DevicesWaiting() const {
    constexpr uint8_t kKeyboardBit = 1u << InterruptController::kKeyboardIrq;
    // A waiting scan code only counts if IRQ 1 is unmasked and not in service, the same rule
    // ScheduleInterrupts uses to deliver it.
    const bool keyboardFree = ((pic_.Mask() | pic_.InService()) & kKeyboardBit) == 0;
    return pic_.HasDeliverable() || (keyboard_.HasScanCodeWaiting() && keyboardFree) || mouse_.EventWaiting();
}

void Machine::Wait(Clock::time_point now, Display::Pace pace) {
    display_.Refresh(pace);
    console_.Flush();
    // The host sleeps until the next timer tick, at most 50 ms, or less if a BIOS delay ends
    // sooner.
    Clock::time_point until = std::min(timer_.NextTick(), now + kLongestWait);
    if (const auto delayEnd = system_.DelayEnd()) {
        until = std::min(until, *delayEnd);
    }
    // Rounding up turns 0.3 ms into 1 ms rather than a zero wait that would spin. A deadline
    // already past is clamped to zero.
    const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    console_.WaitForInput(std::max(timeout, std::chrono::milliseconds(0)));
}

bool Machine::IdleAfterCall(uint8_t number, IdleRole role, uint8_t function, HostCallStatus status) {
    // A Blocked or Yield call will run again and does its own waiting, so it never counts as an
    // empty poll.
    if (role == IdleRole::Activity || status != HostCallStatus::Done) {
        idle_.Activity();
        return false;
    }
    const InterruptFrame frame(cpu_, memory_);
    // The flags come from the caller's frame, which the stub's IRET will restore.
    if (!PollFoundNoKey(number, function, cpu_.Regs(), frame.CallerFlags())) {
        idle_.Activity();
        return false;
    }
    // Inside the service interrupts are off, but the service's IRET turns
    // them back on: an interrupt already raised must not wait for the sleep.
    return idle_.EmptyPoll(bda_.DoubleWord(bda::kTimerTicks)) && !DevicesWaiting();
}

ProgramExit Machine::Finish(ProgramExit exit) {
    mouse_.ProgramEnded();
    display_.Refresh();
    console_.FlushAll();
    return exit;
}

ProgramExit Machine::Run() {
    std::optional<ProgramExit> exit;
    while (!exit) exit = RunFor(kUnlimited);
    return *exit;
}

std::optional<ProgramExit> Machine::RunFor(uint64_t budget) {
    // A zero time point makes the first pass poll at once. Resetting lastPoll to it later forces a
    // poll on the next pass.
    Clock::time_point lastPoll{};
    for (;;) {
        if (budget == 0 || (debugger_ != nullptr && debugger_->PauseRequested())) {
            return std::nullopt;
        }
        if (const int signal = stopSignal_.load(std::memory_order_relaxed); signal != 0) {
            const std::string how = signal == SIGQUIT ? "stopped from the keyboard" : "stopped";
            return Finish({ExitKind::Stopped, static_cast<uint8_t>(signal), "the program was " + how});
        }
        const Clock::time_point now = Clock::now();
        if (now - lastPoll >= kKeyboardPollInterval) {
            PollKeyboard(now);
            lastPoll = now;
        }
        if (stopHintDue_ && now >= *stopHintDue_) {
            // Still running a second after the user asked it to stop: say
            // how to end it, and let the next Ctrl+\ do just that.
            console_.ShowNote(kStopHint);
            stopHintDue_.reset();
            breakPresses_ = std::max(breakPresses_, 1u);
        }
        ScheduleInterrupts(now);
        if (ports_.VideoTouched()) {
            display_.EnterScreenMode();
        }
        if (now - lastRefresh_ >= kRefreshInterval) {
            display_.Refresh(Display::Pace::Paced);
            console_.Flush();
            lastRefresh_ = now;
        }

        // A slice never runs past what is left of the budget.
        const RunResult result = cpu_.Run(std::min(kSliceInstructions, budget));
        const auto spend = [&budget](uint64_t instructions) {
            if (budget != kUnlimited) {
                budget -= std::min(budget, instructions);
            }
        };
        // Each pass costs at least one instruction, so a finite budget always runs out. For
        // example, a budget of 3 ends after three passes even if every slice stops at once.
        spend(std::max<uint64_t>(result.executed, 1));
        idle_.Ran(result.executed);
        switch (result.reason) {
        case StopReason::BudgetSpent:
        case StopReason::StopRequested: break;
        case StopReason::Halted:
            // After HLT the machine sleeps only if no interrupt could wake it. Otherwise the next
            // pass delivers the interrupt through ScheduleInterrupts.
            if (!InterruptsWaiting()) {
                Wait(now, Display::Pace::Paced);
                spend(kInstructionsPerWait);
            }
            break;
        case StopReason::CoprocessorError:
            if (debugger_ != nullptr && debugger_->Trapped(MachineDebugger::Trap::CoprocessorError)) {
                return std::nullopt;
            }
            // No DOS program here has an IRQ 13 handler to take the exception.
            dos_.Terminate(ExitKind::Fault, 0xFF, fpu_.PendingExceptionText());
            return Finish(dos_.Exit().value_or(ProgramExit{}));
        case StopReason::HostCall: {
            // The role and AH are taken before the service runs, because the service overwrites
            // the registers with its results.
            const uint8_t number = cpu_.HostCallNumber();
            const IdleRole role = IdleRoleOf(number, cpu_.Regs());
            const uint8_t function = cpu_.Regs().Byte(AH);
            const HostCallStatus status = HandleHostCall(number, Clock::now());
            // A fault or breakpoint that the debugger stopped at ends the run here, with the
            // registers as the program left them.
            if (debuggerPaused_) {
                debuggerPaused_ = false;
                return std::nullopt;
            }
            // A service may end the program through DOS and still report another status, so both
            // are checked.
            if (status == HostCallStatus::Exit || dos_.Exit()) {
                return Finish(dos_.Exit().value_or(ProgramExit{}));
            }
            if (role != IdleRole::Neutral && IdleAfterCall(number, role, function, status)) {
                // The program has its "no key" already; it finds the key
                // typed during the sleep at its next poll.
                Wait(Clock::now(), Display::Pace::Paced);
                spend(kInstructionsPerWait);
                idle_.Slept();
                lastPoll = {};
            }
            if (status == HostCallStatus::Blocked || status == HostCallStatus::Yield) {
                // Run the trap again once something may have changed.
                Registers& regs = cpu_.Regs();
                // Moves IP back by the trap's length so that the same trap instruction runs again.
                regs.ip = static_cast<uint16_t>(regs.ip - Cpu::kHostTrapLength);
                // Keys already typed are still on their way to the buffer
                // (a scan code and an IRQ each): deliver them before waiting.
                if (status == HostCallStatus::Blocked && !InterruptsWaiting()) {
                    // Display::Pace::Now draws at once, so output already written is shown before
                    // the wait.
                    Wait(Clock::now(), Display::Pace::Now);
                    spend(kInstructionsPerWait);
                }
                lastPoll = {};
            }
            break;
        }
        }
    }
}

// With a debugger that takes the fault, the program is left paused. Without one, the program ends
// with a message naming the fault and where it happened.
HostCallStatus Machine::ServiceFault(uint8_t vector, InterruptFrame& frame) {
    if (debugger_ != nullptr && debugger_->Trapped(FaultTrap(vector))) {
        // Stop at the faulting instruction as if the fault had not been taken.
        const bool divide = vector == host_call::kDivideError;
        frame.Unwind();
        if (divide) {
            // A divide error's return address is past the division, so the saved start of the
            // division is used instead.
            cpu_.Regs().segment[CS] = cpu_.DivideErrorSegment();
            cpu_.Regs().ip = cpu_.DivideErrorOffset();
        }
        debuggerPaused_ = true;
        return HostCallStatus::Done;
    }
    std::string message;
    if (vector == host_call::kDivideError) {
        // The 8086 returns after the division; say where it began.
        message = "divide overflow at " + Hex(cpu_.DivideErrorSegment(), 4) + ":" + Hex(cpu_.DivideErrorOffset(), 4);
    } else if (vector == host_call::kBoundRange) {
        message = "BOUND range exceeded";
    } else if (vector == host_call::kStackFault || vector == host_call::kGeneralProtection) {
        // A 386 in real mode faults where an offset passes FFFFh.
        message = std::string(vector == host_call::kStackFault ? "stack fault" : "general protection fault") +
                  " (an offset beyond FFFFh)";
    } else {
        // The 80186 returns to the opcode it could not execute.
        const uint16_t cs = frame.ReturnCs();
        uint16_t ip = frame.ReturnIp();
        std::string opcode;
        // Collects bytes while they are prefixes or 0Fh, up to four. For example, 0F 0B gives "0F
        // 0Bh" and 26 0F 0B gives "26 0F 0Bh".
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = memory_.Read8(cs, ip++);
            opcode += (opcode.empty() ? "" : " ") + Hex(byte, 2);
            const bool prefix = byte == 0x26 || byte == 0x2E || byte == 0x36 || byte == 0x3E || byte == 0xF0 ||
                                byte == 0xF2 || byte == 0xF3 || (byte >= 0x64 && byte <= 0x67);
            if (!prefix && byte != 0x0F) {
                break;
            }
        }
        message = "invalid opcode " + opcode + "h";
    }
    // The divide message already names its own location.
    if (vector != host_call::kDivideError) {
        message += " at " + Hex(frame.ReturnCs(), 4) + ":" + Hex(frame.ReturnIp(), 4);
    }
    dos_.Terminate(ExitKind::Fault, 0xFF, message);
    return HostCallStatus::Exit;
}

HostCallStatus Machine::ServiceBreakpoint(InterruptFrame& frame) {
    // Without a debugger an INT 3 simply returns to the program.
    if (debugger_ == nullptr) {
        return HostCallStatus::Done;
    }
    // Back in the caller after its INT 3, as the stub's IRET would leave it,
    // so that the debugger sees the program's registers.
    frame.Unwind();
    debuggerPaused_ = debugger_->Trapped(MachineDebugger::Trap::Breakpoint);
    return HostCallStatus::Done;
}

HostCallStatus Machine::HandleHostCall(uint8_t number, Clock::time_point now) {
    InterruptFrame frame(cpu_, memory_);
    switch (number) {
    case host_call::kDivideError:
    case host_call::kBoundRange:
    case host_call::kInvalidOpcode:
    case host_call::kStackFault:
    case host_call::kGeneralProtection:
        // An INT instruction calls these vectors like any other; only a fault
        // the processor raised ends the program.
        if (!cpu_.FaultFrameOnStack(number)) {
            return HostCallStatus::Done;
        }
        return ServiceFault(number, frame);
    case host_call::kBreakpoint: return ServiceBreakpoint(frame);
    case host_call::kTimerTick: time_.Tick(); return HostCallStatus::Done;
    case host_call::kKeyboardHardware:
        // A true result means the key was Ctrl+Break, so INT 1Bh is raised on top of the keyboard
        // handler.
        if (keyboard_.ServiceHardwareInterrupt()) {
            cpu_.Interrupt(kCtrlBreakVector);
        }
        return HostCallStatus::Done;
    case host_call::kVideo: return video_.ServiceInterrupt(frame);
    case host_call::kEquipment:
    case host_call::kMemorySize:
    case host_call::kDisk:
    case host_call::kSerial:
    case host_call::kSystem:
    case host_call::kPrinter: return system_.ServiceInterrupt(number, frame, now);
    case host_call::kKeyboard: {
        const HostCallStatus status = keyboard_.ServiceInterrupt(frame);
        // A keyboard read still waiting after the host's input has ended is handed to DOS instead
        // of waiting for ever.
        if (status == HostCallStatus::Blocked && keyboard_.InputEnded()) {
            return dos_.InputHasEnded();
        }
        return status;
    }
    case host_call::kTimeOfDay: return time_.ServiceInterrupt(frame);
    case host_call::kCtrlBreak: dos_.CtrlBreakPressed(); return HostCallStatus::Done;
    case host_call::kTerminate:
    case host_call::kTerminateAddress:
    case host_call::kTerminateResident: dos_.Terminate(ExitKind::Normal, 0); return HostCallStatus::Exit;
    case host_call::kDos: return dos_.ServiceDos(frame);
    case host_call::kCtrlC: dos_.Terminate(ExitKind::Break, 0); return HostCallStatus::Exit;
    case host_call::kFastConsoleOutput: return dos_.ServiceFastOutput(frame);
    case host_call::kMouse: return mouse_.ServiceInterrupt(frame);
    case host_call::kMouseEvent: return mouse_.CallEventHandler(frame);
    case host_call::kMouseEventDone: mouse_.EventHandlerReturned(); return HostCallStatus::Done;
    case host_call::kReboot:
        dos_.Terminate(ExitKind::Normal, 0, "the program restarted the machine");
        return HostCallStatus::Exit;
    case host_call::kCpmCall: return dos_.ServiceCpmCall(frame);
    // Unknown numbers return at once, leaving the registers as they were.
    default: return HostCallStatus::Done;
    }
}

} // namespace kestrel::dos
