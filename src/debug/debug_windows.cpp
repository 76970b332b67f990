#include "debug/debug_windows.hpp"

#include "assemble/source_line.hpp"
#include "debug/views/fpu_window.hpp"
#include "debug/views/memory_window.hpp"
#include "debug/views/output_window.hpp"
#include "debug/views/registers_window.hpp"
#include "debug/views/stack_window.hpp"
#include "debug/views/user_screen.hpp"
#include "editor/source_window.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"

namespace kestrel {
namespace {

// The machine is a 486 unless told otherwise, so its 32-bit registers are
// part of what a program may change.
constexpr bool kWideRegisters = true;

// A tag word of all ones: every coprocessor register empty.
constexpr uint32_t kAllEmpty = 0xFFFF;

bool FpuInUse(const I386Registers& registers) {
    return (registers.word[i386_register::kFtag] & kAllEmpty) != kAllEmpty;
}

// The program's first byte in its segment (a .COM program's).
constexpr uint32_t kProgramStart = 0x100;

tv::TPoint DesktopSize() {
    tv::TDeskTop* desk = tv::TProgram::DeskTop;
    return desk != nullptr ? desk->Size : tv::TPoint{80, 23};
}

// A window is left as it is rather than squeezed below this size.
constexpr int kNarrowestSqueezed = 40;
constexpr int kLowestSqueezed = 5;

// The window where the program stopped comes to the front at each step: it
// gives up the columns (or, failing that, the rows) of a debugger window
// opened beside or below it, so that both stay in view.
void MakeRoomFor(tv::TView& window, const tv::TView& opened) {
    tv::TRect bounds = window.GetBounds();
    const tv::TRect other = opened.GetBounds();
    tv::TRect overlap = bounds;
    overlap.Intersect(other);
    if (overlap.empty()) return;
    if (other.a.x - bounds.a.x >= kNarrowestSqueezed)
        bounds.b.x = other.a.x;
    else if (other.a.y - bounds.a.y >= kLowestSqueezed)
        bounds.b.y = other.a.y;
    else
        return;
    window.Locate(bounds);
}

} // namespace

DebugWindows::DebugWindows(Debugger& debugger) : debugger_(debugger) { debugger_.SetObserver(this); }

DebugWindows::~DebugWindows() { debugger_.SetObserver(nullptr); }

template <typename Window> Window* DebugWindows::Insert(std::unique_ptr<Window> window) {
    tv::TProgram* app = tv::TProgram::Application;
    if (app == nullptr) return nullptr;
    return static_cast<Window*>(app->InsertWindow(std::move(window)));
}

void DebugWindows::Open(DebugWindowKind kind) {
    const tv::TRect bounds = DebugWindowBounds(kind, DesktopSize(), kWideRegisters);
    const bool created = WindowOf(kind) == nullptr;
    tv::TWindow* window = nullptr;
    switch (kind) {
    case DebugWindowKind::Registers:
        if (registers_ == nullptr) registers_ = Insert(std::make_unique<TRegistersWindow>(bounds));
        window = registers_;
        break;
    case DebugWindowKind::Memory:
        if (memory_ == nullptr) {
            memory_ = Insert(std::make_unique<TMemoryWindow>(bounds, *this));
            if (memory_ != nullptr) memory_->GoTo(uint32_t{ProgramSegment()} * 16 + kProgramStart);
        }
        window = memory_;
        break;
    case DebugWindowKind::Stack:
        if (stack_ == nullptr) stack_ = Insert(std::make_unique<TStackWindow>(bounds, *this));
        window = stack_;
        break;
    case DebugWindowKind::Fpu:
        if (fpu_ == nullptr) fpu_ = Insert(std::make_unique<TFpuWindow>(bounds));
        window = fpu_;
        break;
    case DebugWindowKind::Output:
        if (output_ == nullptr) output_ = Insert(std::make_unique<TOutputWindow>(bounds));
        window = output_;
        break;
    }
    if (window == nullptr) return;
    // The registers and the FPU stack have a size of their own: when the
    // terminal changes size they keep it, at the edge they were opened at,
    // rather than scale and cut their values short.
    if (kind == DebugWindowKind::Registers) window->GrowMode = tv::gfGrowLoX | tv::gfGrowHiX;
    if (kind == DebugWindowKind::Fpu) window->GrowMode = tv::gfGrowLoY | tv::gfGrowHiY;
    if (tv::TView* source = StoppedSourceWindow(); created && source != nullptr) MakeRoomFor(*source, *window);
    Refresh();
    window->Select();
}

tv::TView* DebugWindows::StoppedSourceWindow() const {
    if (!debugger_.ExecutionFile().empty()) return FindSourceWindow(debugger_.ExecutionFile());
    tv::TView* current = tv::TProgram::DeskTop != nullptr ? tv::TProgram::DeskTop->Current : nullptr;
    return dynamic_cast<TSourceWindow*>(current);
}

tv::TWindow* DebugWindows::WindowOf(DebugWindowKind kind) const {
    switch (kind) {
    case DebugWindowKind::Registers: return registers_;
    case DebugWindowKind::Memory: return memory_;
    case DebugWindowKind::Stack: return stack_;
    case DebugWindowKind::Fpu: return fpu_;
    case DebugWindowKind::Output: return output_;
    }
    return nullptr;
}

void DebugWindows::Closed(const void* window) {
    if (window == registers_) registers_ = nullptr;
    if (window == memory_) memory_ = nullptr;
    if (window == stack_) stack_ = nullptr;
    if (window == fpu_) fpu_ = nullptr;
    if (window == output_) output_ = nullptr;
}

void DebugWindows::ShowUserScreen() { kestrel::ShowUserScreen(debugger_.Screen()); }

void DebugWindows::ProgramStopped() {
    DebugSession* session = debugger_.Session();
    if (session == nullptr) {
        registersOpenedForRun_ = false;
        fpuOpenedForRun_ = false;
        return;
    }
    programSegment_ = session->ProgramSegment();
    // Watching the registers change is what stepping is for: their window
    // comes up by itself once for each program started, and the FPU stack's
    // once the program puts something on it; each stays closed when the
    // user closes it.
    if (!registersOpenedForRun_) {
        registersOpenedForRun_ = true;
        if (registers_ == nullptr) OpenBesideCurrent(DebugWindowKind::Registers);
    }
    if (!fpuOpenedForRun_ && FpuInUse(session->Registers())) {
        fpuOpenedForRun_ = true;
        if (fpu_ == nullptr) OpenBesideCurrent(DebugWindowKind::Fpu);
    }
    Refresh();
}

void DebugWindows::OpenBesideCurrent(DebugWindowKind kind) {
    tv::TView* current = tv::TProgram::DeskTop != nullptr ? tv::TProgram::DeskTop->Current : nullptr;
    Open(kind);
    // The source window keeps the focus.
    if (current != nullptr) current->Select();
}

void DebugWindows::ScreenChanged() {
    if (output_ != nullptr) output_->Show(debugger_.Screen());
}

void DebugWindows::Refresh() {
    if (output_ != nullptr) output_->Show(debugger_.Screen());
    DebugSession* session = debugger_.Session();
    if (session == nullptr || debugger_.Running()) return;
    const I386Registers& now = session->Registers();
    if (registers_ != nullptr) registers_->Show(now, session->Previous(), kWideRegisters);
    if (stack_ != nullptr) stack_->Show(now);
    if (fpu_ != nullptr) fpu_->Show(now);
    if (memory_ != nullptr) memory_->Refresh();
}

std::optional<I386Registers> DebugWindows::Registers() {
    DebugSession* session = debugger_.Session();
    if (session == nullptr || debugger_.Running()) return std::nullopt;
    return session->Registers();
}

std::optional<std::vector<uint8_t>> DebugWindows::ReadMemory(uint32_t linear, uint32_t size) {
    DebugSession* session = debugger_.Session();
    if (session == nullptr || debugger_.Running()) return std::nullopt;
    return session->ReadMemory(linear, size);
}

bool DebugWindows::WriteMemory(uint32_t linear, std::span<const uint8_t> bytes) {
    DebugSession* session = debugger_.Session();
    if (session == nullptr || debugger_.Running()) return false;
    return session->WriteMemory(linear, bytes);
}

std::optional<uint32_t> DebugWindows::LabelOffset(std::string_view name) {
    return debugger_.Source().Listing().LabelAddress(name);
}

uint16_t DebugWindows::ProgramSegment() {
    if (DebugSession* session = debugger_.Session()) programSegment_ = session->ProgramSegment();
    return programSegment_;
}

} // namespace kestrel
