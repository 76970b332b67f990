// Moving the caret (and with it the gap) and marking the selection.

#include "editor/text_editor.hpp"

namespace kestrel {

// Moving forward copies the bytes behind the gap down to the caret, and moving back copies the
// bytes before the caret up against the gap's end. CaretPos.y shifts by the line breaks in the
// moved bytes. Example: caret 10 to 14 with GapLen 100 copies buffer bytes 110..113 to 10..13.
// Only a real caret move ends the undo record. An unchanged or still empty selection redraws just
// the caret.
void TTextEditor::SetSelection(uint16_t newBegin, uint16_t newEnd, bool caretAtBegin) {
    const uint16_t p = caretAtBegin ? newBegin : newEnd;
    const bool unchanged = newBegin == SelBegin && newEnd == SelEnd;
    const bool emptyBoth = SelBegin == SelEnd && newBegin == newEnd;
    const uint8_t flags = unchanged || emptyBoth ? ufCaret : ufView;
    if (p != CaretOfs) {
        if (p > CaretOfs) {
            const uint16_t count = static_cast<uint16_t>(p - CaretOfs);
            const std::size_t from = static_cast<std::size_t>(CaretOfs) + GapLen;
            CaretPos.y += CountLines({TextBuf.data() + from, count});
            MoveBytes(CaretOfs, from, count);
        } else {
            const uint16_t count = static_cast<uint16_t>(CaretOfs - p);
            CaretPos.y -= CountLines({TextBuf.data() + p, count});
            MoveBytes(static_cast<std::size_t>(p) + GapLen, p, count);
        }
        CaretOfs = p;
        CacheLine = CaretPos.y;
        CacheLineOfs = LineStartOf(p);
        CaretPos.x = ColumnAt(CacheLineOfs, p);
        EndUndoRecord();
    }
    SelBegin = newBegin;
    SelEnd = newEnd;
    Update(flags);
}

// With the undo bytes released, the buffer needs room for the text alone.
void TTextEditor::EndUndoRecord() {
    // Any caret move ends the undo record; its bytes simply become free gap.
    UndoDelLen = 0;
    UndoInsLen = 0;
    SetBufCapacity(TextLen);
}

// Without selExtend the anchor is p itself, so the selection collapses. With it, the anchor is the
// selection end away from the caret. selLines rounds the earlier end back to its line start and
// the later end forward to a line start, so whole lines are selected.
void TTextEditor::SetCaret(uint16_t p, uint8_t selectMode) {
    uint16_t anchor = p;
    if (selectMode & selExtend) anchor = CaretOfs == SelBegin ? SelEnd : SelBegin;
    if (p < anchor) {
        if (selectMode & selLines) {
            p = PrevLineOf(NextLineOf(p));
            anchor = NextLineOf(PrevLineOf(anchor));
        }
        SetSelection(p, anchor, true);
    } else {
        if (selectMode & selLines) {
            p = NextLineOf(p);
            anchor = PrevLineOf(NextLineOf(anchor));
        }
        SetSelection(anchor, p, false);
    }
}

// Selecting makes HandleEvent extend with each movement until HideSelection or InsertBlock clears
// it.
void TTextEditor::StartSelection() {
    HideSelection();
    Selecting = true;
}

void TTextEditor::HideSelection() {
    Selecting = false;
    SetSelection(CaretOfs, CaretOfs, false);
}

} // namespace kestrel
