#pragma once
// A one-line note to the user drawn over a program's output on the terminal,
// and taken away again leaving that output as it was: in streamed text on the
// line below the cursor, in the full-screen picture over one of its rows.
// Each function gives the bytes to send.

#include <string>
#include <string_view>

namespace kestrel::dos::terminal_note {

// Shows the note on the line below the cursor, scrolling the text up by a
// line when the cursor is on the last one, and puts the cursor back.
std::string ShowBelowCursor(std::string_view text, int columns);
// Clears the line below the cursor again.
std::string HideBelowCursor();

// Shows the note over row `row` (from 0) and puts the cursor back; the row
// is restored by drawing the picture again.
std::string ShowOnRow(std::string_view text, int row, int columns);

} // namespace kestrel::dos::terminal_note
