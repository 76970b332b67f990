#pragma once
// The escape sequences this program sends to an xterm-like terminal: the
// mode switches of the full screen and back, and the pieces a picture is
// drawn with. The constants are safe to write from a signal handler.

#include <initializer_list>
#include <string>
#include <string_view>

#include "term/cell.hpp"

namespace term {

// Alternate screen; no autowrap (the bottom-right cell can be written without
// scrolling); cursor hidden until a frame shows it; bracketed paste on, so
// that pasted text arrives as one block and not as typed keys (a terminal
// without it ignores the request and pastes as typing); mouse reports for
// clicks, drags and the wheel in SGR form.
inline constexpr std::string_view kEnterFullScreen =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h\x1b[?1000h\x1b[?1002h\x1b[?1006h";

// A picture shown full screen (the start-up logo): the alternate screen, no
// autowrap, no cursor, and nothing else of the full screen's modes, since a
// picture takes no mouse and no paste. kLeaveFullScreen undoes it.
inline constexpr std::string_view kEnterPicture = "\x1b[?1049h\x1b[?7l\x1b[?25l";

// A blank screen in the default colours with the cursor at the top left, the
// way a program started from DOS finds it.
inline constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";

// The reverse, ending on the main screen with a visible cursor of the
// terminal's default shape.
inline constexpr std::string_view kLeaveFullScreen =
    "\x1b[0m\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l";

// Mouse reports for presses, releases and every movement, in SGR form, for
// a program that follows the pointer itself (the DOS machine's mouse); and
// their end. Safe to write from a signal handler.
inline constexpr std::string_view kPointerReportsOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
inline constexpr std::string_view kPointerReportsOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

inline constexpr std::string_view kResetPen = "\x1b[0m";
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
// The terminal's own cursor shape, as the shell had it.
inline constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
// Insert a blank, or delete the character, at the cursor: the rest of the
// row moves along.
inline constexpr std::string_view kInsertCharacter = "\x1b[@";
inline constexpr std::string_view kDeleteCharacter = "\x1b[P";
inline constexpr std::string_view kEraseLine = "\x1b[2K";
// Blank from the cursor to the end of its row, keeping the cursor where it
// is; a terminal with back-colour erase paints the blanks in the pen's colours.
inline constexpr std::string_view kEraseToEndOfLine = "\x1b[K";
inline constexpr std::string_view kCursorDown = "\x1b[B";
// The cursor (with the pen) kept and brought back (DECSC, DECRC).
inline constexpr std::string_view kSaveCursor = "\x1b"
                                                "7";
inline constexpr std::string_view kRestoreCursor = "\x1b"
                                                   "8";
// A line down in the same column, scrolling up at the bottom (IND), and a
// line up, scrolling down at the top (RI).
inline constexpr std::string_view kIndex = "\x1b"
                                           "D";
inline constexpr std::string_view kReverseIndex = "\x1b"
                                                  "M";

// The cursor to a cell, from 0, both numbers written out.
std::string MoveCursor(int row, int column);
// The DECSCUSR number of a cursor's shape, and the sequence that sets it.
int CursorStyle(const Cursor& cursor);
std::string CursorStyleSequence(int style);
// xterm's window manipulation: the text area resized to rows x columns.
std::string ResizeWindow(int rows, int columns);
// SGR with these parameters, as in Sgr({1, 37}) for bright white.
std::string Sgr(std::initializer_list<int> parameters);

} // namespace term
