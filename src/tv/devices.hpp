#pragma once
// The two small interfaces behind which the framework keeps the platform: a
// display that shows the cell grid, and an input source of keys and mouse.
// The terminal back end and the headless test screen implement both.

#include <cstdint>
#include <optional>

#include "term/color_depth.hpp"
#include "tv/event.hpp"
#include "tv/screen_buffer.hpp"

namespace tv {

// What the terminal can show; chooses the application palette.
using ColorDepth = term::ColorDepth;

// The rows an xterm-like terminal is asked for in 43/50-line mode.
inline constexpr int kTallScreenRows = 50;

class TDisplayDevice {
public:
    virtual ~TDisplayDevice() = default;

    // Current size of the screen in cells.
    virtual TPoint size() const = 0;
    virtual term::ColorDepth ColorDepth() const = 0;
    // Shows the grid; writes only what changed since the last flush.
    virtual void Flush(const TScreenBuffer& grid, const TCursorState& cursor) = 0;
    // Forgets what is on the screen, so the next flush writes every cell.
    virtual void Invalidate() = 0;
    // Asks for a taller screen (43/50-line mode) or the normal one; the size
    // that results is whatever the device then has.
    virtual void RequestRows(bool tall) = 0;
    // Leaves full-screen mode and gives the terminal back as a normal program
    // expects it (for child programs), and takes it again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

// One raw input: a key, a mouse report, a change of the screen size, a
// paste, or a request from outside to end the program (the terminal closed,
// a kill).
struct TRawInput {
    enum class Kind { Key, Mouse, Resize, Paste, Stop } kind = Kind::Key;
    // Key: keyCode (scan << 8 | char) and controlKeyState.
    KeyDownEvent key;
    // Mouse: position, buttons held now, wheel, shift state. Down/up/move and
    // double clicks are worked out by the framework's event queue.
    MouseEventType mouse;
    // Paste: the text, as the views take it.
    TPaste paste;
    // Stop: the signal that asked for it.
    int signal = 0;
};

class TInputDevice {
public:
    virtual ~TInputDevice() = default;

    // Waits at most timeoutMs (0: do not wait, -1: forever) for one input.
    virtual std::optional<TRawInput> Poll(int timeoutMs) = 0;
    // The current shift state (for the keyboard flag byte readers).
    virtual uint16_t ShiftState() const = 0;
};

} // namespace tv
