#include "dos/console/terminal_note.hpp"

#include "term/terminal_sequences.hpp"

namespace kestrel::dos::terminal_note {

namespace {

// The note in reverse video, cut to leave the last column free (writing
// there would leave the terminal waiting to wrap).
std::string Highlighted(std::string_view text, int columns) {
    const std::size_t room = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
    std::string out = term::Sgr({0, 7});
    out += text.substr(0, room);
    out += term::kResetPen;
    return out;
}

} // namespace

std::string ShowBelowCursor(std::string_view text, int columns) {
    // IND moves down a line in the same column, scrolling at the bottom, and
    // RI comes back up: the cursor ends where it was, on the same text.
    std::string out(term::kIndex);
    out += term::kSaveCursor;
    out += '\r';
    out += term::kEraseLine;
    out += Highlighted(text, columns);
    out += term::kRestoreCursor;
    out += term::kReverseIndex;
    return out;
}

std::string HideBelowCursor() {
    std::string out(term::kSaveCursor);
    out += term::kCursorDown;
    out += '\r';
    out += term::kEraseLine;
    out += term::kRestoreCursor;
    return out;
}

std::string ShowOnRow(std::string_view text, int row, int columns) {
    std::string out(term::kSaveCursor);
    out += term::MoveCursor(row, 0);
    out += term::kEraseLine;
    out += Highlighted(text, columns);
    out += term::kRestoreCursor;
    return out;
}

} // namespace kestrel::dos::terminal_note
