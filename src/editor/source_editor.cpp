#include "editor/source_editor.hpp"

#include "editor/syntax/colouring.hpp"

namespace kestrel {

tv::TPalette TSourceEditor::GetPalette() const { return tv::TPalette("\x06\x07\x01\x02\x03"); }

void TSourceEditor::ColourLine(tv::TDrawBuffer& b) {
    const SourceColours colours{static_cast<uint8_t>(GetColor(2)), static_cast<uint8_t>(GetColor(3)),
                                static_cast<uint8_t>(GetColor(4)), static_cast<uint8_t>(GetColor(5))};
    ColourSourceLine(b.Cells().first<kColouredCells>(), colours);
}

void TSourceEditor::GotoLine(int n) {
    if (n == CaretPos.y + 1) return;
    SetCaret(0, 0);
    SetCaret(MoveLines(0, n - 1), 0);
    TrackCaret(false);
}

} // namespace kestrel
