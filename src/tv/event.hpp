#pragma once
// Events: the framework's single currency between the devices and the views.

#include <cstdint>
#include <memory>
#include <string>

#include "term/input.hpp"
#include "tv/geometry.hpp"

namespace tv {

// Event kinds (bit masks, so a view's EventMask can select several).
enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020, // kept out of evMouse: only views that scroll ask for it
    evPaste = 0x0040,      // text pasted into the terminal, given to the focused view
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = 0x000F,
    evKeyboard = 0x0010,
    evMessage = 0xFF00,
};

// Mouse buttons, event flags and wheel directions, as the terminal
// library reports them.
using namespace term::mouse_codes;

struct MouseEventType {
    TPoint where; // screen coordinates
    uint8_t eventFlags = 0;
    uint16_t controlKeyState = 0;
    uint8_t buttons = 0;
    uint8_t wheel = 0;
};

struct KeyDownEvent {
    uint16_t keyCode = 0; // scan code << 8 | character
    uint16_t controlKeyState = 0;

    uint8_t CharCode() const { return static_cast<uint8_t>(keyCode & 0xFF); }
    uint8_t ScanCode() const { return static_cast<uint8_t>(keyCode >> 8); }
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;

    uint16_t InfoWord() const { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(infoPtr)); }
};

// Text pasted into the terminal: CP437 bytes with '\n' line ends, cut and
// marked when too long, so that no view takes part of it for the whole.
using TPaste = term::Paste;

struct TEvent {
    uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;
    std::shared_ptr<const TPaste> paste; // evPaste only

    static TEvent Command(uint16_t cmd, void* info = nullptr) {
        TEvent e;
        e.what = evCommand;
        e.message = {cmd, info};
        return e;
    }
    static TEvent Broadcast(uint16_t cmd, void* info = nullptr) {
        TEvent e;
        e.what = evBroadcast;
        e.message = {cmd, info};
        return e;
    }
    static TEvent Key(uint16_t code, uint16_t shiftState = 0) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown = {code, shiftState};
        return e;
    }
    static TEvent Pasted(TPaste text) {
        TEvent e;
        e.what = evPaste;
        e.paste = std::make_shared<const TPaste>(std::move(text));
        return e;
    }
};

// Info pointer carrying a 16-bit word, as broadcasts of help contexts do.
inline void* InfoWord(uint16_t w) { return reinterpret_cast<void*>(static_cast<uintptr_t>(w)); }

} // namespace tv
