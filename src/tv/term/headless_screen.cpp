/*
 * Stands in for a terminal in tests. The Push calls queue raw inputs, Poll hands them out one at a
 * time without waiting, and Flush keeps a copy of the grid and cursor for the reading methods.
 * size_ is what the application is told, while shown_ is what it last drew, so after a resize the
 * two differ until the next flush.
 */
#include "tv/term/headless_screen.hpp"

#include "term/bios_keys.hpp"
#include "term/paste_text.hpp"
#include "term/utf8_decoder.hpp"
#include "tv/term/raw_input.hpp"

namespace tv {
THeadlessScreen::THeadlessScreen(int width, int height, term::ColorDepth depth)
    : size_{width, height}, normalRows_(height), depth_(depth), shown_(width, height) {}

void THeadlessScreen::Flush(const TScreenBuffer& grid, const TCursorState& cursor) {
    shown_ = grid;
    cursor_ = cursor;
    ++flushes_;
}

void THeadlessScreen::RequestRows(bool tall) {
    lastRowRequest_ = tall;
    // The request is recorded even when it is ignored. When honoured, the rows switch between tall
    // and normal, and a Resize is queued only if the row count really changes.
    if (!honoursRowRequests_) return;
    const int rows = tall ? kTallScreenRows : normalRows_;
    if (rows == size_.y) return;
    size_.y = rows;
    queue_.push_back(ToRawInput(term::ResizeInput()));
}

void THeadlessScreen::Suspend() {
    ++suspends_;
    suspended_ = true;
}

void THeadlessScreen::Resume() {
    ++resumes_;
    suspended_ = false;
}

// The timeout is ignored. Key and mouse inputs update the shift state, and other kinds keep it.
std::optional<TRawInput> THeadlessScreen::Poll(int) {
    if (queue_.empty()) return std::nullopt;
    TRawInput input = queue_.front();
    queue_.pop_front();
    shiftState_ = ShiftStateOf(input).value_or(shiftState_);
    return input;
}

void THeadlessScreen::SetSize(int width, int height) {
    size_ = {width, height};
    // normalRows_ follows the new height, so a later RequestRows(false) returns to it.
    normalRows_ = height;
    queue_.push_back(ToRawInput(term::ResizeInput()));
}

void THeadlessScreen::PushKey(uint16_t keyCode, uint16_t shiftState) {
    queue_.push_back(ToRawInput(term::KeyInput({keyCode, shiftState})));
}

void THeadlessScreen::PushText(std::string_view utf8) {
    while (!utf8.empty()) {
        const term::Utf8Step step = term::DecodeUtf8(utf8);
        // A step of length zero consumes the rest, so the loop always ends; invalid or incomplete
        // sequences are dropped.
        const size_t length = step.length == 0 ? utf8.size() : step.length;
        char32_t cp = step.codePoint;
        // CR LF is one line end.
        const bool crlf = cp == '\r' && utf8.size() > 1 && utf8[1] == '\n';
        utf8.remove_prefix(crlf ? 2 : length);
        if (step.status != term::Utf8Step::Status::Complete) continue;
        // LF and CR LF both become one CR, so "a\r\nb" types a, Enter and b.
        if (cp == '\n') cp = '\r';
        if (auto key = term::CodePointKeyEvent(cp, {})) queue_.push_back(ToRawInput(term::KeyInput(*key)));
    }
}

void THeadlessScreen::PushPaste(std::string_view utf8) {
    queue_.push_back(ToRawInput(term::PasteInput(term::PasteFromUtf8(utf8))));
}

void THeadlessScreen::PushMouse(TPoint where, uint8_t buttons, uint16_t shiftState, uint8_t wheel) {
    MouseEventType mouse;
    mouse.where = where;
    mouse.buttons = buttons;
    mouse.controlKeyState = shiftState;
    mouse.wheel = wheel;
    // Only a wheel report sets an event flag.
    if (wheel != 0) mouse.eventFlags = meMouseWheel;
    TRawInput input;
    input.kind = TRawInput::Kind::Mouse;
    input.mouse = mouse;
    queue_.push_back(input);
}

TScreenCell THeadlessScreen::Cell(int x, int y) const {
    // Bounds come from the last flushed grid, not from size_.
    if (x < 0 || y < 0 || x >= shown_.Width() || y >= shown_.Height()) return {};
    return shown_.At(x, y);
}

std::string THeadlessScreen::RowText(int y) const {
    if (y < 0 || y >= shown_.Height()) return {};
    std::string text;
    text.reserve(static_cast<size_t>(shown_.Width()));
    for (const TScreenCell& c : shown_.Row(y)) text += static_cast<char>(c.ch);
    return text;
}

std::string THeadlessScreen::ScreenText() const {
    std::string text;
    for (int y = 0; y < shown_.Height(); ++y) {
        text += RowText(y);
        text += '\n';
    }
    return text;
}

} // namespace tv
