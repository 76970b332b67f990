#include "tv/term/raw_input.hpp"

#include <utility>

namespace tv {

TRawInput KeyInput(KeyDownEvent key) {
    TRawInput input;
    input.kind = TRawInput::Kind::Key;
    input.key = key;
    return input;
}

TRawInput MouseInput(const MouseEventType& mouse) {
    TRawInput input;
    input.kind = TRawInput::Kind::Mouse;
    input.mouse = mouse;
    return input;
}

TRawInput ResizeInput() {
    TRawInput input;
    input.kind = TRawInput::Kind::Resize;
    return input;
}

TRawInput StopInput(int signal) {
    TRawInput input;
    input.kind = TRawInput::Kind::Stop;
    input.signal = signal;
    return input;
}

TRawInput PasteInput(TPaste paste) {
    TRawInput input;
    input.kind = TRawInput::Kind::Paste;
    input.paste = std::move(paste);
    return input;
}

std::optional<uint16_t> ShiftStateOf(const TRawInput& input) {
    switch (input.kind) {
    case TRawInput::Kind::Key: return input.key.controlKeyState;
    case TRawInput::Kind::Mouse: return input.mouse.controlKeyState;
    case TRawInput::Kind::Resize:
    case TRawInput::Kind::Paste:
    case TRawInput::Kind::Stop: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tv
