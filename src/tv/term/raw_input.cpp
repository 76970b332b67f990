/*
 * Maps the terminal library's input report onto the framework's TRawInput, and tells which kinds
 * of input carry a shift state.
 */
#include "tv/term/raw_input.hpp"

#include <utility>

namespace tv {

TRawInput ToRawInput(term::Input input) {
    // Every field is copied whatever the kind, so a reader must use the fields that match kind.
    // The paste text is moved out of the by-value argument.
    TRawInput raw;
    raw.key = {input.key.keyCode, input.key.controlKeyState};
    const term::MouseReport& mouse = input.mouse;
    raw.mouse.where = {mouse.where.x, mouse.where.y};
    raw.mouse.eventFlags = mouse.eventFlags;
    raw.mouse.controlKeyState = mouse.controlKeyState;
    raw.mouse.buttons = mouse.buttons;
    raw.mouse.wheel = mouse.wheel;
    raw.paste = std::move(input.paste);
    raw.signal = input.signal;
    switch (input.kind) {
    case term::Input::Kind::Key: raw.kind = TRawInput::Kind::Key; break;
    case term::Input::Kind::Mouse: raw.kind = TRawInput::Kind::Mouse; break;
    case term::Input::Kind::Resize: raw.kind = TRawInput::Kind::Resize; break;
    case term::Input::Kind::Paste: raw.kind = TRawInput::Kind::Paste; break;
    case term::Input::Kind::Stop: raw.kind = TRawInput::Kind::Stop; break;
    }
    return raw;
}

std::optional<uint16_t> ShiftStateOf(const TRawInput& input) {
    switch (input.kind) {
    case TRawInput::Kind::Key: return input.key.controlKeyState;
    case TRawInput::Kind::Mouse: return input.mouse.controlKeyState;
    case TRawInput::Kind::Resize:
    case TRawInput::Kind::Paste:
    case TRawInput::Kind::Stop: return std::nullopt;
    }
    // Reached only for a kind value outside the listed enumerators.
    return std::nullopt;
}

} // namespace tv
