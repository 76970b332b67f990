/*
 * Draws a source editor's lines and keeps its debugger marks. ColourLine turns palette entries
 * into the attributes the syntax colourer paints. MarkLine paints every cell of a marked line in
 * one attribute. Edits are passed on to the marks so they follow their text. Toggling a breakpoint
 * or moving the execution line redraws the view.
 */
#include "editor/source_editor.hpp"

#include "editor/syntax/colouring.hpp"

namespace kestrel {

// Normal, selected, comment, instruction, register, then the execution
// line and a breakpoint line.
tv::TPalette TSourceEditor::GetPalette() const { return tv::TPalette("\x06\x07\x01\x02\x03\x09\x0A"); }

void TSourceEditor::ColourLine(tv::TDrawBuffer& b) {
    // Palette entries 2 to 5 are selected, comment, instruction and register text, in the same
    // order as SourceColours' fields.
    const SourceColours colours{static_cast<uint8_t>(GetColor(2)), static_cast<uint8_t>(GetColor(3)),
                                static_cast<uint8_t>(GetColor(4)), static_cast<uint8_t>(GetColor(5))};
    ColourSourceLine(b.Cells().first<kColouredCells>(), colours);
}

void TSourceEditor::MarkLine(tv::TDrawBuffer& b, int line) {
    const LineMark mark = marks_.At(line);
    if (mark == LineMark::None) return;
    // Entry 6 is the execution line's colour and entry 7 a breakpoint line's.
    const auto attr = static_cast<uint8_t>(GetColor(mark == LineMark::Execution ? 6 : 7));
    for (auto& cell : b.Cells()) cell.attr = attr;
}

void TSourceEditor::LinesChanged(int line, bool atLineStart, int removed, int added) {
    // An empty mark set has nothing to shift, so edits in an unmarked file cost no more than this
    // check.
    if (marks_.Empty()) return;
    marks_.LinesChanged(line, atLineStart, removed, added);
}

bool TSourceEditor::ToggleBreakpoint() {
    const bool set = marks_.ToggleBreakpoint(CaretPos.y);
    DrawView();
    return set;
}

void TSourceEditor::SetExecutionLine(std::optional<int> line) {
    if (marks_.Execution() == line) return;
    marks_.SetExecution(line);
    DrawView();
}

void TSourceEditor::GotoLine(int n) {
    // n counts from 1 and CaretPos.y from 0, so n == y + 1 means the caret is already on that
    // line.
    if (n == CaretPos.y + 1) return;
    SetCaret(0, 0);
    SetCaret(MoveLines(0, n - 1), 0);
    TrackCaret(false);
}

} // namespace kestrel
