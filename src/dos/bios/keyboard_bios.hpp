#pragma once
// The keyboard: keys from the terminal arrive as scan codes at port 60h with
// IRQ 1, and the BIOS's INT 9 handler turns them into codes in the type-ahead
// buffer, which INT 16h and DOS read. When standard input is not a terminal,
// its bytes are typed into the buffer instead, as they are needed.

#include <cstdint>
#include <deque>
#include <optional>

#include "dos/bios/key_stroke.hpp"
#include "dos/bios/keyboard_buffer.hpp"
#include "dos/console/host_console.hpp"
#include "dos/console/standard_input.hpp"
#include "dos/interrupt_frame.hpp"

namespace kestrel::dos {

class KeyboardBios {
public:
    KeyboardBios(BiosDataArea& bda, HostConsole& console, StandardInput& input)
        : bda_(bda), buffer_(bda), console_(console), input_(input) {}

    // The terminal side: a key was pressed (and released).
    void KeyPressed(const KeyStroke& key);
    bool HasScanCodeWaiting() const { return !pending_.empty(); }
    // Moves the next scan code to the controller's data port; the machine
    // then raises IRQ 1.
    uint8_t LatchNextScanCode();

    // The BIOS part of INT 9 for the latched scan code. True when it was
    // Ctrl+Break, for which the caller must run INT 1Bh.
    bool ServiceHardwareInterrupt();

    // INT 16h.
    HostCallStatus ServiceInterrupt(InterruptFrame& frame);

    // Keys for DOS's console input.
    std::optional<uint16_t> Peek();
    std::optional<uint16_t> Take();
    // True when standard input stands in for the keyboard and has ended.
    bool InputEnded() const { return inputEnded_; }

private:
    struct ScanEvent {
        uint8_t scanCode = 0;
        std::optional<KeyStroke> key; // set on the make code only
    };

    // Types the next byte of redirected standard input, if the buffer is empty.
    void TypeFromInput();

    BiosDataArea& bda_;
    KeyboardBuffer buffer_;
    HostConsole& console_;
    StandardInput& input_;
    std::deque<ScanEvent> pending_;
    ScanEvent latched_;
    bool inputEnded_ = false;
    bool lastWasCarriageReturn_ = false;
};

} // namespace kestrel::dos
