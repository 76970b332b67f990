#pragma once
// The DOS machine's text screen as framework cells: its character and
// attribute bytes as they are, except that the IDE's screen does not
// blink, so in the blink mode attribute bit 7 (blink) is dropped rather
// than shown as a bright background.

#include <string_view>

#include "tv/draw_buffer.hpp"
#include "tv/geometry.hpp"
#include "tv/screen_buffer.hpp"
#include "util/screen/screen_frame.hpp"

namespace kestrel {

// The cell at a column and row of the frame.
tv::TScreenCell FrameCell(const ScreenFrame& frame, int column, int row);

// What a window or the user screen shows for a graphics mode.
inline constexpr std::string_view kGraphicsNote = "The program shows a graphics screen.";

// A blank cell of the DOS screen: light grey on black.
inline constexpr tv::TScreenCell kBlankCell{' ', 0x07};

// Row y of a view of `size` that shows the frame from its cell at `origin`:
// the frame's cells, blanks beyond them, and for a graphics screen the
// note across the middle row.
tv::TDrawBuffer FrameViewRow(const ScreenFrame& frame, tv::TPoint origin, tv::TPoint size, int y);

} // namespace kestrel
