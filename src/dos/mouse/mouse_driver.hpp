#pragma once
// INT 33h: a Microsoft-compatible mouse driver on the terminal's mouse. The
// terminal reports the pointer as a cell and the buttons held; the driver
// keeps what a DOS program asks for: the position in virtual coordinates
// (see virtual_screen.hpp) within the program's ranges, the motion counters,
// the press and release counts, and the text cursor drawn over the picture.
//
// The terminal reports nothing until the program resets the driver (00h):
// only then does the display go full-screen and the terminal send reports.

#include <array>
#include <cstdint>
#include <optional>

#include "dos/bios/bios_data_area.hpp"
#include "dos/console/host_console.hpp"
#include "dos/cpu/registers.hpp"
#include "dos/display.hpp"
#include "dos/host_call.hpp"
#include "dos/interrupt_frame.hpp"
#include "dos/mouse/virtual_screen.hpp"

namespace kestrel::dos {

class MouseDriver {
public:
    static constexpr uint16_t kInstalled = 0xFFFF;
    static constexpr uint16_t kButtonCount = 3;
    static constexpr uint16_t kVersion = 0x0805; // 8.05, BCD
    static constexpr uint8_t kPs2Mouse = 0x04;

    MouseDriver(HostConsole& console, Display& display, BiosDataArea& bda);

    HostCallStatus ServiceInterrupt(InterruptFrame& frame);
    // The function in AX with its registers; what the trap runs.
    void Service(Registers& regs);

    // A report from the terminal: the pointer moved or a button changed.
    void PointerReported(const PointerEvent& event);

    // The program has ended: the cursor goes and the terminal stops reporting.
    void ProgramEnded();

private:
    struct ButtonCount {
        uint16_t count = 0;
        mouse::VirtualPoint where; // at the last one
    };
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
    bool Usable() const;
    uint8_t VideoMode() const;
    // Puts the text cursor where the display draws it, or takes it away.
    void UpdateCursor();

    HostConsole& console_;
    Display& display_;
    BiosDataArea& bda_;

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
    uint16_t screenMask_ = MouseTextCursor::kDefaultScreenMask;
    uint16_t cursorMask_ = MouseTextCursor::kDefaultCursorMask;
};

} // namespace kestrel::dos
