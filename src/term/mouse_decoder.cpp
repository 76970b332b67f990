#include "term/mouse_decoder.hpp"

#include <algorithm>

#include "term/key_codes.hpp"

namespace term {
namespace {

// Bits of the xterm button byte.
constexpr int kButtonMask = 0x03;
constexpr int kReleaseOrNone = 0x03;
constexpr int kShiftBit = 0x04;
constexpr int kMetaBit = 0x08;
constexpr int kCtrlBit = 0x10;
constexpr int kWheelBit = 0x40;
constexpr int kExtraButtonsBit = 0x80;

// xterm numbers the buttons left, middle, right.
uint8_t ButtonBit(int number) {
    constexpr uint8_t bits[] = {mbLeftButton, mbMiddleButton, mbRightButton};
    return bits[number];
}

uint16_t ModifierState(int button) {
    uint16_t state = 0;
    if (button & kShiftBit) state |= kbShift;
    if (button & kMetaBit) state |= kbAltShift;
    if (button & kCtrlBit) state |= kbCtrlShift;
    return state;
}

} // namespace

std::optional<MouseReport> MouseDecoder::SgrReport(int button, int column, int row, bool released) {
    return Report(button, column, row, released);
}

std::optional<MouseReport> MouseDecoder::X10Report(uint8_t button, uint8_t column, uint8_t row) {
    if (button < 32 || column < 32 || row < 32) return std::nullopt;
    return Report(button - 32, column - 32, row - 32, false);
}

std::optional<MouseReport> MouseDecoder::Report(int button, int column, int row, bool released) {
    if (button < 0 || button & kExtraButtonsBit) return std::nullopt;
    const int number = button & kButtonMask;
    MouseReport event;
    event.where = {std::max(column, 1) - 1, std::max(row, 1) - 1};
    event.controlKeyState = ModifierState(button);

    if (button & kWheelBit) {
        // Horizontal wheels (numbers 2 and 3) have no meaning for a text screen.
        if (number > 1 || released) return std::nullopt;
        event.wheel = number == 0 ? mwUp : mwDown;
        event.eventFlags = meMouseWheel;
        event.buttons = buttons_;
        return event;
    }

    if (number == kReleaseOrNone) {
        // X10 releases and motion without buttons do not say which button.
        buttons_ = 0;
    } else if (released) {
        buttons_ &= static_cast<uint8_t>(~ButtonBit(number));
    } else {
        // A press, or a drag (motion bit 0x20), which proves the button is held.
        buttons_ |= ButtonBit(number);
    }
    event.buttons = buttons_;
    return event;
}

} // namespace term
