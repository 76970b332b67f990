#include "debug/views/frame_cells.hpp"

namespace kestrel {

tv::TScreenCell FrameCell(const ScreenFrame& frame, int column, int row) {
    const size_t at = 2 * (static_cast<size_t>(row) * ScreenFrame::kColumns + static_cast<size_t>(column));
    const uint8_t attr = frame.cells[at + 1];
    return {frame.cells[at], frame.blink ? static_cast<uint8_t>(attr & 0x7F) : attr};
}

} // namespace kestrel
