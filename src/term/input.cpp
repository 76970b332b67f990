/*
 * Builds Input values, one helper per kind: each sets the kind and the field that kind uses,
 * leaving the others default. The paste is moved in rather than copied.
 */
#include "term/input.hpp"

#include <utility>

namespace term {

Input KeyInput(Key key) {
    Input input;
    input.kind = Input::Kind::Key;
    input.key = key;
    return input;
}

Input MouseInput(const MouseReport& mouse) {
    Input input;
    input.kind = Input::Kind::Mouse;
    input.mouse = mouse;
    return input;
}

Input ResizeInput() {
    Input input;
    input.kind = Input::Kind::Resize;
    return input;
}

Input StopInput(int signal) {
    Input input;
    input.kind = Input::Kind::Stop;
    input.signal = signal;
    return input;
}

Input PasteInput(Paste paste) {
    Input input;
    input.kind = Input::Kind::Paste;
    input.paste = std::move(paste);
    return input;
}

} // namespace term
