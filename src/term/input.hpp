#pragma once
// What a terminal's input decodes to: a key (BIOS code and shift state), a
// mouse report, a paste, a change of the screen size, or a request from
// outside to end the program (the terminal closed, a kill).

#include <cstdint>
#include <string>

#include "term/cell.hpp"

namespace term {
// Its own namespace, so that a user of the codes can take them all at once.
inline namespace mouse_codes {

// Mouse buttons.
enum : uint8_t {
    mbLeftButton = 0x01,
    mbRightButton = 0x02,
    mbMiddleButton = 0x04,
};

// Mouse event flags.
enum : uint8_t {
    meMouseMoved = 0x01,
    meDoubleClick = 0x02,
    meMouseWheel = 0x04,
};

// Wheel directions (MouseReport::wheel).
enum : uint8_t {
    mwUp = 0x01,
    mwDown = 0x02,
};

} // namespace mouse_codes

struct Key {
    uint16_t keyCode = 0; // scan code << 8 | character
    uint16_t controlKeyState = 0;
};

// Where the pointer is and which buttons are held now; down, up, move and
// double clicks are for the reader to work out.
struct MouseReport {
    Point where; // cells from the top left
    uint8_t eventFlags = 0;
    uint16_t controlKeyState = 0;
    uint8_t buttons = 0;
    uint8_t wheel = 0;
};

// Text pasted into the terminal: CP437 bytes with '\n' line ends. A paste
// longer than the input side keeps is cut and marked, so that no reader
// takes part of it for the whole.
struct Paste {
    std::string text;
    bool truncated = false;
};

struct Input {
    enum class Kind { Key, Mouse, Resize, Paste, Stop } kind = Kind::Key;
    Key key;
    MouseReport mouse;
    Paste paste;
    // Stop: the signal that asked for it.
    int signal = 0;
};

Input KeyInput(Key key);
Input MouseInput(const MouseReport& mouse);
Input ResizeInput();
Input StopInput(int signal);
Input PasteInput(Paste paste);

} // namespace term
