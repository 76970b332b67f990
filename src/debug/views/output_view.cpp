/*
 * Holds a copy of the last ScreenFrame it was given and draws from it, each view row made by
 * FrameViewRow from the scroll offset `Delta`. The scroll limit is the frame's full columns and
 * rows. A window smaller than that scrolls, and the program's cursor is shifted by the same
 * offset.
 */
#include "debug/views/output_view.hpp"

#include <algorithm>

#include "debug/views/frame_cells.hpp"

namespace kestrel {
namespace {

// Cells are character and attribute pairs, all set to kBlankCell, with the cursor hidden; this is
// shown until the first Show.
ScreenFrame BlankFrame() {
    ScreenFrame frame;
    for (size_t i = 0; i < ScreenFrame::kCells; ++i) {
        frame.cells[2 * i] = kBlankCell.ch;
        frame.cells[2 * i + 1] = kBlankCell.attr;
    }
    frame.cursorVisible = false;
    return frame;
}

} // namespace

TOutputView::TOutputView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar)
    : tv::TScroller(bounds, hScrollBar, vScrollBar), frame_(BlankFrame()) {
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
    SetLimit(ScreenFrame::kColumns, ScreenFrame::kRows);
}

void TOutputView::Show(const ScreenFrame& frame) {
    frame_ = frame;
    PlaceCursor();
    DrawView();
}

// The cursor moves with the scroll offset. It is hidden in a graphics mode, or when the program's
// own cursor is off.
void TOutputView::PlaceCursor() {
    SetCursor(frame_.cursorColumn - Delta.x, frame_.cursorRow - Delta.y);
    if (frame_.cursorVisible && !frame_.graphics)
        ShowCursor();
    else
        HideCursor();
}

void TOutputView::Draw() {
    for (int y = 0; y < Size.y; ++y) WriteLine(0, y, Size.x, 1, FrameViewRow(frame_, Delta, Size, y));
}

} // namespace kestrel
