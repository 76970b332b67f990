#include "debug/views/output_view.hpp"

#include <algorithm>

#include "debug/views/frame_cells.hpp"

namespace kestrel {
namespace {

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

void TOutputView::PlaceCursor() {
    SetCursor(frame_.cursorColumn - Delta.x, frame_.cursorRow - Delta.y);
    if (frame_.cursorVisible && !frame_.graphics)
        ShowCursor();
    else
        HideCursor();
}

void TOutputView::Draw() {
    for (int y = 0; y < Size.y; ++y) {
        tv::TDrawBuffer b;
        b.MoveChar(0, ' ', kBlankCell.attr, Size.x);
        const int row = Delta.y + y;
        if (!frame_.graphics && row >= 0 && row < ScreenFrame::kRows) {
            for (int x = 0; x < Size.x; ++x) {
                const int column = Delta.x + x;
                if (column >= 0 && column < ScreenFrame::kColumns) b[x] = FrameCell(frame_, column, row);
            }
        }
        if (frame_.graphics && y == Size.y / 2) {
            const int x = std::max(0, (Size.x - static_cast<int>(kGraphicsNote.size())) / 2);
            b.MoveStr(x, kGraphicsNote, kBlankCell.attr);
        }
        WriteLine(0, y, Size.x, 1, b);
    }
}

} // namespace kestrel
