#pragma once
// Alt+F10: the character bytes of the first 25 rows of 80 cells of the
// screen, written to SCREEN.TXT with a line end after every row.

#include <string>

#include "tv/screen_buffer.hpp"

namespace kestrel {

// The capture's text: 25 lines of exactly 80 characters and CR LF (cells
// outside a smaller screen read as blanks).
std::string CaptureText(const tv::TScreenBuffer& grid);

// Replaces the file at path with the capture, through a fresh temporary file
// (see WriteFileSafely); false when it could not be written completely (the
// previous file then stays as it was).
bool DumpScreen(const tv::TScreenBuffer& grid, const std::string& path);

} // namespace kestrel
