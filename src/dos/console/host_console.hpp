#pragma once
// Everything the machine needs from the world outside it: the standard
// streams, the keyboard and the display. The terminal implements it for the
// real program; tests implement it to script input and record output.

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dos/bios/key_stroke.hpp"
#include "dos/bios/text_screen.hpp"
#include "dos/console/pointer_event.hpp"

namespace kestrel::dos {

enum class StandardStream : uint8_t { Input = 0, Output = 1, Error = 2 };

struct InputRead {
    std::size_t count = 0;   // bytes read
    bool endOfInput = false; // nothing more will ever come
};

// The visible text page and its cursor.
struct ScreenImage {
    static constexpr std::size_t kCells = std::size_t{TextScreen::kColumns} * TextScreen::kRows;
    std::array<uint8_t, kCells * 2> cells{}; // character, attribute, ...
    CursorPosition cursor;
    bool cursorVisible = true;
    uint8_t cursorStart = 6; // scan lines of the cursor shape
    uint8_t cursorEnd = 7;
    bool blink = true; // attribute bit 7 blinks; otherwise it brightens the background

    friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

// The 320x200 picture of mode 13h with the DAC's colours.
struct PictureImage {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(std::size_t{kWidth} * kHeight); // DAC registers, row by row
    std::array<uint8_t, 256 * 3> levels{}; // red, green, blue of each register, 0..63
};

class HostConsole {
public:
    virtual ~HostConsole() = default;

    // Whether a standard stream is the terminal (not redirected).
    virtual bool IsTerminal(StandardStream stream) const = 0;

    // Bytes of standard input when it is not the terminal. Never blocks: a
    // read of zero bytes without endOfInput means "nothing yet".
    virtual InputRead ReadInput(std::span<uint8_t> buffer) = 0;

    // Bytes to standard output or error when they are not the display.
    virtual void WriteStream(StandardStream stream, std::span<const uint8_t> bytes) = 0;

    // Keys typed at the terminal since the last call.
    virtual void TakeKeys(std::vector<KeyStroke>& keys) = 0;

    // Mouse reports from the terminal since the last call, in the order they
    // came; they never reach the keys. Only while the reports are on.
    virtual void TakePointer(std::vector<PointerEvent>& events) { (void)events; }

    // Turns the terminal's mouse reports on or off (off is the start). A
    // console that has no terminal on both sides leaves them off.
    virtual void ReportPointer(bool on) { (void)on; }

    // Returns when input may be waiting or the time has passed.
    virtual void WaitForInput(std::chrono::milliseconds timeout) = 0;

    // The display while the program only writes text: CP437 bytes, shown as
    // they come (with their control characters: bell, backspace, line feed,
    // carriage return).
    virtual void ShowText(std::span<const uint8_t> text) = 0;

    // Whether the display is the whole page from the start, never text
    // streamed as it comes: a console whose front end shows the page itself.
    virtual bool ShowsWholePage() const { return false; }

    // The display once the program has used the video BIOS or memory: the
    // whole page, shown full-screen. Called whenever the page changes.
    virtual void ShowScreen(const ScreenImage& image) = 0;

    // The display in mode 13h: the whole picture, called when it or its
    // colours change (at most a few dozen times a second). A console that
    // cannot show pictures ignores it.
    virtual void ShowPicture(const PictureImage& picture) { (void)picture; }

    // Sends whatever output is still held back, without waiting.
    virtual void Flush() {}
    // The same when the machine stops for a debugger or ends: the front end
    // must see the last screen, so a slow reader is waited for (briefly).
    virtual void FlushAll() { Flush(); }

    // A one-line note to the user over the program's display (what to press
    // to stop it). It goes at the program's next output or at the end,
    // leaving the display as it was.
    virtual void ShowNote(std::string_view text) { (void)text; }
};

} // namespace kestrel::dos
