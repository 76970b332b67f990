#pragma once
// Message boxes: a small modal dialog with a text and one to four buttons,
// run on the desktop. The answer is the command of the button pressed, or
// cmCancel for Esc and the close icon.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tv/geometry.hpp"

namespace tv {

enum : uint16_t {
    // The kind, which gives the title.
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,
    // The buttons, shown in this order.
    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,

    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

// A 40 x 9 box in the middle of the desktop. A text that begins with the
// character 3 is centred.
uint16_t MessageBox(std::string_view msg, uint16_t options);
// The same in a rectangle of the desktop.
uint16_t MessageBoxRect(const TRect& r, std::string_view msg, uint16_t options);

// Replaces each "%s" of the format, in turn, by the next parameter ("%%"
// stands for one '%'); a "%s" without a parameter left becomes empty.
std::string FormatStr(std::string_view format, std::initializer_list<std::string_view> params);

} // namespace tv
