#pragma once
// The mode switches that take an xterm-like terminal into the full-screen
// mode the framework draws in, and back to what a shell expects.

#include <string_view>

namespace tv {

// Alternate screen; no autowrap (the bottom-right cell can be written without
// scrolling); cursor hidden until a frame shows it; bracketed paste on, so
// that pasted text arrives as one block and not as typed keys (a terminal
// without it ignores the request and pastes as typing); mouse reports for
// clicks, drags and the wheel in SGR form.
inline constexpr std::string_view kEnterFullScreen =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h\x1b[?1000h\x1b[?1002h\x1b[?1006h";

// A blank screen in the default colours with the cursor at the top left, the
// way a program started from DOS finds it.
inline constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";

// The reverse, ending on the main screen with a visible cursor of the
// terminal's default shape. Async-signal-safe to write: constant bytes.
inline constexpr std::string_view kLeaveFullScreen =
    "\x1b[0m\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l";

} // namespace tv
