#include "dos/console/terminal_note.hpp"

namespace kestrel::dos::terminal_note {

namespace {

constexpr std::string_view kSaveCursor = "\x1b" "7";
constexpr std::string_view kRestoreCursor = "\x1b" "8";

// The note in reverse video, cut to leave the last column free (writing
// there would leave the terminal waiting to wrap).
std::string Highlighted(std::string_view text, int columns)
{
    const std::size_t room = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
    std::string out = "\x1b[0;7m";
    out += text.substr(0, room);
    out += "\x1b[0m";
    return out;
}

} // namespace

std::string ShowBelowCursor(std::string_view text, int columns)
{
    // IND moves down a line in the same column, scrolling at the bottom, and
    // RI comes back up: the cursor ends where it was, on the same text.
    std::string out = "\x1b" "D";
    out += kSaveCursor;
    out += "\r\x1b[2K";
    out += Highlighted(text, columns);
    out += kRestoreCursor;
    out += "\x1b" "M";
    return out;
}

std::string HideBelowCursor()
{
    std::string out(kSaveCursor);
    out += "\x1b[B\r\x1b[2K";
    out += kRestoreCursor;
    return out;
}

std::string ShowOnRow(std::string_view text, int row, int columns)
{
    std::string out(kSaveCursor);
    out += "\x1b[" + std::to_string(row + 1) + ";1H\x1b[2K";
    out += Highlighted(text, columns);
    out += kRestoreCursor;
    return out;
}

} // namespace kestrel::dos::terminal_note
