#pragma once
// The debugger's windows on the desktop: opened from the Debug menu (or,
// for the registers, when debugging starts), brought forward when open,
// refreshed from the machine each time the program stops, and let go when
// they close. The memory and stack windows read the program's memory
// through here while it is stopped.

#include <cstdint>

#include "debug/debugger.hpp"
#include "debug/views/debug_window_bounds.hpp"
#include "debug/views/memory_source.hpp"
#include "tv/windows/window.hpp"

namespace kestrel {

class TRegistersWindow;
class TMemoryWindow;
class TStackWindow;
class TFpuWindow;
class TOutputWindow;

class DebugWindows final : public DebugObserver, public MemorySource {
public:
    explicit DebugWindows(Debugger& debugger);
    ~DebugWindows();
    DebugWindows(const DebugWindows&) = delete;
    DebugWindows& operator=(const DebugWindows&) = delete;

    // Opens the window, or brings it forward.
    void Open(DebugWindowKind kind);
    // A window told that it closed.
    void Closed(const void* window);
    // Alt+F5: the program's screen until a key.
    void ShowUserScreen();

    void ProgramStopped() override;
    void ScreenChanged() override;

    std::optional<I386Registers> Registers() override;
    std::optional<std::vector<uint8_t>> ReadMemory(uint32_t linear, uint32_t size) override;
    bool WriteMemory(uint32_t linear, std::span<const uint8_t> bytes) override;
    std::optional<uint32_t> LabelOffset(std::string_view name) override;
    uint16_t ProgramSegment() override;

private:
    // Shows the machine's state in every open window.
    void Refresh();
    tv::TWindow* WindowOf(DebugWindowKind kind) const;
    // The source window where the program stopped, or else the current
    // window when it is a source window.
    tv::TView* StoppedSourceWindow() const;
    // Opens a window the user did not ask for, leaving the focus where it is.
    void OpenBesideCurrent(DebugWindowKind kind);
    // Puts a new window on the desktop; null when it was refused.
    template <typename Window> Window* Insert(std::unique_ptr<Window> window);

    Debugger& debugger_;
    TRegistersWindow* registers_ = nullptr;
    TMemoryWindow* memory_ = nullptr;
    TStackWindow* stack_ = nullptr;
    TFpuWindow* fpu_ = nullptr;
    TOutputWindow* output_ = nullptr;
    // Of the program last debugged, so that a window opened after its end
    // still reads as it did.
    uint16_t programSegment_ = 0;
    // The registers window opens by itself once per program started.
    bool registersOpenedForRun_ = false;
    bool fpuOpenedForRun_ = false;
};

} // namespace kestrel
