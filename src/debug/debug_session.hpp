#pragma once
// One program under the debugger: the DOS machine started beside the IDE
// without the terminal (its screen stays in its memory, its keys come from
// the IDE), stopped before the program's first instruction, and driven
// over the remote debugging protocol.
//
// Addresses of the program's code are offsets in its segment, as the
// assembler's listing gives them; the session turns them into the linear
// addresses the machine's stub takes. Running (a continue, or a step that
// may wait for a key) does not block: the owner polls for the stop. The
// machine's screen comes as frames, running or stopped, taken by the same
// polling.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "debug/screen_feed.hpp"
#include "sys/background_child.hpp"
#include "sys/file_descriptor.hpp"
#include "util/gdb/gdb_client.hpp"
#include "util/gdb/i386_registers.hpp"
#include "util/gdb/stop_reply.hpp"

namespace kestrel {

struct DebugLaunch {
    std::string dosMachine; // the machine's executable
    std::string program;    // the .COM file
    std::vector<std::string> arguments;
};

enum class DebugState { Stopped, Running, Ended };

class DebugSession {
public:
    using Milliseconds = std::chrono::milliseconds;

    // Starts the machine and waits until it has stopped before the first
    // instruction; empty with the reason in `error` when it cannot.
    static std::unique_ptr<DebugSession> Start(const DebugLaunch& launch, std::string& error);
    ~DebugSession();
    DebugSession(const DebugSession&) = delete;
    DebugSession& operator=(const DebugSession&) = delete;

    DebugState State() const { return state_; }

    // Each sets the program running (Running) until it stops; false when
    // the machine could not be asked, or the program is not stopped.
    bool StepInto();
    // A call, a software interrupt, a loop or a repeated string
    // instruction runs to the instruction after it; anything else is a step.
    bool StepOver();
    bool Continue();
    // Runs to an offset in the program's segment (or an earlier stop).
    bool RunTo(uint32_t offset);
    // Asks the running program to stop.
    bool Interrupt();
    // Ends the machine; the session is then Ended.
    void End();

    // While running: whether the program has stopped or ended, waiting up
    // to `timeout`; true when the state changed. It takes the screen's
    // frames as they come meanwhile (ScreenVersion tells the owner to
    // redraw). Stopped or ended, it only takes the frames that have come,
    // without waiting, and answers false.
    bool Poll(Milliseconds timeout);

    // The machine's screen as last sent (a blank one before any), and a
    // count that grows by one with each newer frame, so that the owner
    // redraws only on change.
    const ScreenFrame& Screen() const { return screen_.Latest(); }
    uint64_t ScreenVersion() const { return screen_.Version(); }

    // Breakpoints at offsets in the program's segment, kept while it runs;
    // set and cleared while stopped.
    bool SetBreakpoint(uint32_t offset);
    bool ClearBreakpoint(uint32_t offset);

    // The registers at the last stop, and at the stop before it.
    const I386Registers& Registers() const { return registers_; }
    const I386Registers& Previous() const { return previous_; }
    // Where the program lies: its code segment when it was started.
    uint16_t ProgramSegment() const { return programSegment_; }
    // The current instruction's offset when it lies in the program's segment.
    std::optional<uint32_t> ProgramOffset() const;
    // How the program last stopped, and its exit status once it has ended.
    std::optional<StopReply> LastStop() const { return lastStop_; }
    std::optional<int> ExitStatus() const { return exitStatus_; }

    // Memory by linear address, while stopped.
    std::optional<std::vector<uint8_t>> ReadMemory(uint32_t linear, uint32_t size);
    bool WriteMemory(uint32_t linear, std::span<const uint8_t> bytes);

    // Where the program's keys go: the bytes a terminal would send.
    int KeysFd() const { return keys_.get(); }
    // Sends a key's bytes to the program without waiting: what does not
    // fit while the program reads no keys is dropped (false), as a full
    // keyboard buffer would.
    bool SendKeys(std::string_view bytes);
    // What the machine has written to its standard error so far.
    std::string Messages();

private:
    DebugSession(BackgroundChild machine, GdbClient client, FileDescriptor keys, FileDescriptor messages,
                 FileDescriptor screen);

    bool Attach(std::string& error);
    bool Resume(std::string_view how);
    bool RunToLinear(uint32_t linear);
    // Reads the registers after a stop; false when the machine did not answer.
    bool ReadRegisters();
    bool InsertBreakpoint(uint32_t linear, bool insert);
    uint32_t Linear(uint32_t offset) const { return uint32_t{programSegment_} * 16 + offset; }
    void Ended(std::optional<int> status);
    // Takes a reply that came while running; true when the state changed.
    bool TakeStop();
    // Waits up to `timeout` for the stub's reply or a frame.
    void WaitForMachine(Milliseconds timeout) const;

    BackgroundChild machine_;
    GdbClient client_;
    FileDescriptor keys_;
    FileDescriptor messages_;
    ScreenFeed screen_;
    DebugState state_ = DebugState::Stopped;
    std::set<uint32_t> breakpoints_; // linear
    // A breakpoint of a step over or a run to a place, taken out at the stop.
    std::optional<uint32_t> temporary_;
    I386Registers registers_{};
    I386Registers previous_{};
    uint16_t programSegment_ = 0;
    std::optional<StopReply> lastStop_;
    std::optional<int> exitStatus_;
    std::string messageText_;
};

} // namespace kestrel
