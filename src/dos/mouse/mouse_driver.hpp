#pragma once
// INT 33h: a Microsoft-compatible mouse driver on the terminal's mouse. The
// terminal reports the pointer as a cell and the buttons held; the driver
// keeps what a DOS program asks for: the position in virtual coordinates
// (see virtual_screen.hpp) within the program's ranges, the motion counters,
// the press and release counts, the cursor drawn over the picture (a cell
// in text modes, an arrow of pixels in mode 13h), and the
// program's event handler, called from IRQ 12 as a real driver calls it.
//
// The terminal reports nothing until the program resets the driver (00h):
// only then does the display go full-screen and the terminal send reports.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "dos/bios/bios_data_area.hpp"
#include "dos/console/host_console.hpp"
#include "dos/cpu/registers.hpp"
#include "dos/display.hpp"
#include "dos/host_call.hpp"
#include "dos/interrupt_frame.hpp"
#include "dos/memory.hpp"
#include "dos/mouse/graphics_cursor.hpp"
#include "dos/mouse/virtual_screen.hpp"

namespace kestrel::dos {

class MouseDriver {
public:
    static constexpr uint16_t kInstalled = 0xFFFF;
    static constexpr uint16_t kButtonCount = 3;
    static constexpr uint16_t kVersion = 0x0805; // 8.05, BCD
    static constexpr uint8_t kPs2Mouse = 0x04;

    MouseDriver(HostConsole& console, Display& display, BiosDataArea& bda, Memory& memory);

    HostCallStatus ServiceInterrupt(InterruptFrame& frame);
    // The function in AX with its registers; what the trap runs.
    void Service(Registers& regs);

    // A report from the terminal: the pointer moved or a button changed.
    void PointerReported(const PointerEvent& event);

    // The program has ended: the cursor goes and the terminal stops reporting.
    void ProgramEnded();

    // Whether an event waits for the program's handler and none runs: IRQ 12
    // is then due, at the next instruction boundary with interrupts enabled.
    bool EventWaiting() const { return !handlerRunning_ && !events_.empty(); }
    // The machine has raised IRQ 12; until the handler returns no other
    // event is delivered.
    void EventInterruptRaised() { handlerRunning_ = true; }
    // IRQ 12's handler, with the program's registers saved on the stack: the
    // next event in the registers the handler gets, and a far call to it
    // that returns to the instruction after the trap.
    HostCallStatus CallEventHandler(InterruptFrame& frame);
    // The handler has returned.
    void EventHandlerReturned() { handlerRunning_ = false; }

private:
    struct ButtonCount {
        uint16_t count = 0;
        mouse::VirtualPoint where; // at the last one
    };
    // What a program's handler is called for (0Ch, 14h): bit 0 motion, bits
    // 1 and 2 the left button's press and release, 3 and 4 the right's, 5 and
    // 6 the middle's.
    struct EventHandler {
        uint16_t mask = 0;
        uint16_t segment = 0;
        uint16_t offset = 0;
    };
    struct Event {
        uint16_t conditions = 0;
        uint8_t buttons = 0;
        mouse::VirtualPoint where;
        int rawMickeysX = 0;
        int rawMickeysY = 0;
    };
    // Events wait here while the program runs with interrupts disabled;
    // beyond this many the oldest go, as a driver's packets would.
    static constexpr std::size_t kMaxWaitingEvents = 32;

    struct Range {
        int min = 0;
        int max = 0;
        int Clamp(int value) const { return value < min ? min : value > max ? max : value; }
    };

    void Reset(Registers& regs, bool hardware);
    void ResetState();
    void SetRange(Range& range, uint16_t first, uint16_t second);
    void SetPosition(mouse::VirtualPoint point);
    void ReportCount(Registers& regs, std::array<ButtonCount, kButtonCount>& counts);
    void SwapHandler(Registers& regs);
    // 09h: the hot spot in BX and CX, the masks at ES:DX.
    void SetGraphicsCursor(const Registers& regs);
    void QueueEvent(uint16_t conditions);
    bool Usable() const;
    uint8_t VideoMode() const;
    // Puts the text cursor where the display draws it, or takes it away.
    void UpdateCursor();

    HostConsole& console_;
    Display& display_;
    BiosDataArea& bda_;
    Memory& memory_;

    int visibility_ = -1; // shown at 0
    mouse::VirtualPoint position_;
    Range horizontal_{0, mouse::kVirtualWidth - 1};
    Range vertical_{0, mouse::kVirtualHeight - 1};
    int mickeysX_ = 0;
    int mickeysY_ = 0;
    // Where the terminal last put the pointer, before the ranges: the
    // motion counters follow the hand, not the clamped position.
    std::optional<mouse::VirtualPoint> reported_;
    uint8_t buttons_ = 0;
    // Presses 03h has not shown yet. A click often comes in one read from
    // the terminal, press and release together; a program that polls the
    // buttons still sees it held once.
    uint8_t unseenPresses_ = 0;
    std::array<ButtonCount, kButtonCount> presses_{};
    std::array<ButtonCount, kButtonCount> releases_{};
    // The mickeys since the reset, which 0Bh does not clear: the handler's
    // SI and DI.
    int rawMickeysX_ = 0;
    int rawMickeysY_ = 0;
    EventHandler handler_;
    std::deque<Event> events_;
    bool handlerRunning_ = false;
    uint16_t screenMask_ = MouseTextCursor::kDefaultScreenMask;
    uint16_t cursorMask_ = MouseTextCursor::kDefaultCursorMask;
    MouseGraphicsCursor graphicsCursor_;
};

} // namespace kestrel::dos
