/*
 * Draws a single blank-filled row of text and hands a double click to the subclass through
 * DoubleClicked.
 */
#include "shell/status_text_view.hpp"

namespace kestrel {

void TStatusTextView::HandleEvent(tv::TEvent& event) {
    tv::TView::HandleEvent(event);
    if (event.what == tv::evMouseDown && (event.mouse.eventFlags & tv::meDoubleClick)) DoubleClicked();
}

// The blank fill first erases whatever longer text the row showed before.
void TStatusTextView::DrawRow(std::string_view text, uint8_t color) {
    tv::TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.x);
    b.MoveStr(0, text, color);
    WriteLine(0, 0, Size.x, 1, b);
}

} // namespace kestrel
