#pragma once
// The IDE's debugger: the Debug menu's commands over one program at a time.
// It assembles the program with a listing, starts it under the DOS machine's
// debugging stub, keeps the source windows' marks (the line where the
// program stopped, the breakpoints) in step with the machine, and tells an
// observer when the machine's state or screen changed, for the windows
// that show them.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "debug/debug_session.hpp"
#include "debug/program_source.hpp"
#include "tv/event.hpp"

namespace kestrel {

class TSourceEditor;

class DebugObserver {
public:
    // The program stopped (after starting, a step, a breakpoint) or ended:
    // registers and memory may have changed.
    virtual void ProgramStopped() = 0;
    // The program's screen changed.
    virtual void ScreenChanged() = 0;

protected:
    ~DebugObserver() = default;
};

inline constexpr std::string_view kSourceChangedQuestion = "The source has changed.\rReset the program?";

class Debugger {
public:
    Debugger() = default;
    // Ends the program being debugged.
    ~Debugger();
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    void SetObserver(DebugObserver* observer) { observer_ = observer; }

    // A program is being debugged (stopped or running).
    bool Active() const { return session_ != nullptr; }
    bool Running() const { return session_ != nullptr && session_->State() == DebugState::Running; }
    DebugSession* Session() { return session_.get(); }
    // The program's screen as last seen, kept after the program ended.
    const ScreenFrame& Screen() const { return screen_; }
    // Whether a program was debugged since the IDE started (so that its
    // screen means something).
    bool HasRun() const { return hasRun_; }
    const ProgramSource& Source() const { return source_; }
    // The file whose window shows the line where the program stopped; empty
    // when none does.
    const std::string& ExecutionFile() const { return executionFile_; }

    // The Debug menu's commands. Each starts the program first when none
    // is being debugged; a start that fails (the assembly did not succeed,
    // the machine is missing) has told the user why and does nothing more.
    void StartOrContinue();
    void StepInto();
    void StepOver();
    void RunToCursor();
    void ToggleBreakpoint();
    // Ends the program; nothing when none is being debugged.
    void Reset();

    // While idle: takes the program's stop or end, and notices a change of
    // its source. How long the idle wait may last while it runs.
    void Poll();
    int IdleWaitMs() const;

    // While the program runs, what the user types is the program's: a key
    // or a paste goes to it (Program reset and User screen excepted).
    // True when the event was taken.
    bool TakeInput(const tv::TEvent& event);

    // Tells what Poll found (the program's end, a fault) and asks whether
    // to reset after the source changed: posted by Poll as a command, so
    // that no box opens from inside the idle work.
    void Attend();

private:
    bool Start();
    // Runs the program's next step in the given way, starting it first
    // (which itself stops before the first instruction).
    template <typename Step> void AfterStart(Step step);
    // Waits a little for the program to stop again after it was resumed,
    // so that a step shows at once; a longer run is left to Poll.
    void Resumed(bool resumed);
    void TookStop();
    void Stopped();
    void Ended();
    void SyncBreakpoints();
    bool AtSoftwareInterrupt();
    // Takes a new frame of the program's screen, if one came.
    void TakeScreen();
    void Notify(std::string text);
    void ShowExecutionLine();
    void ClearExecutionLine();
    // The source editor of the current window, if it is one.
    TSourceEditor* CurrentEditor() const;
    // Whether a program file's text changed since the program started; a
    // window opened since then counts from its opening.
    bool SourceChanged();

    std::unique_ptr<DebugSession> session_;
    ProgramSource source_;
    DebugObserver* observer_ = nullptr;
    // The file whose window shows the execution line.
    std::string executionFile_;
    // Each program file's editor changes when the program started.
    std::map<std::string, uint32_t> startCounts_;
    bool resetOffered_ = false;
    bool resetWanted_ = false;
    // The breakpoints placed in the machine, as offsets.
    std::set<uint32_t> placed_;
    std::string notice_;
    ScreenFrame screen_;
    uint64_t screenVersion_ = 0;
    bool hasRun_ = false;
};

} // namespace kestrel
