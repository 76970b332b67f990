// Changing the text: InsertBlock replaces the selection and keeps the undo
// area; deletion and undo are built on it.

#include <algorithm>
#include <cstring>

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/text_editor.hpp"

namespace kestrel {

bool TTextEditor::InsertBlock(std::string_view block, bool allowUndo, bool selectText) {
    Selecting = false;
    const uint16_t length = static_cast<uint16_t>(block.size());
    const uint16_t selLen = static_cast<uint16_t>(SelEnd - SelBegin);
    if (selLen == 0 && length == 0) return true;

    // Deleting backwards over text that was itself just inserted needs no undo copy.
    uint16_t delLen = 0;
    if (allowUndo) {
        if (CaretOfs == SelBegin)
            delLen = selLen;
        else if (selLen > UndoInsLen)
            delLen = static_cast<uint16_t>(selLen - UndoInsLen);
    }

    const uint32_t newSize = uint32_t{TextLen} + UndoDelLen - selLen + delLen + length;
    if (block.size() > kMaxTextLen || (newSize > uint32_t{TextLen} + UndoDelLen &&
                                       (newSize > kMaxTextLen || !SetBufCapacity(static_cast<uint16_t>(newSize))))) {
        AskEditorDialog(dlgOutOfMemory);
        // The selection goes, and the caret stays at its end of it.
        SelBegin = SelEnd = CaretOfs;
        return false;
    }

    const int selLines = CountLines({TextBuf.data() + BufIndex(SelBegin), selLen});
    const int editLine = CaretOfs == SelEnd ? CaretPos.y - selLines : CaretPos.y;
    const bool editAtLineStart = LineStartOf(SelBegin) == SelBegin;
    if (CaretOfs == SelEnd) {
        // The selection lies before the gap: keep its bytes just below the
        // undo area, so that the area stays in text order.
        if (allowUndo) {
            MoveBytes(static_cast<std::size_t>(CaretOfs) + GapLen - UndoDelLen - delLen, SelBegin, delLen);
            UndoInsLen = static_cast<uint16_t>(UndoInsLen - (selLen - delLen));
        }
        CaretOfs = SelBegin;
        CaretPos.y -= selLines;
    }
    // (With the caret at SelBegin the selection lies after the gap and joins
    // it by itself, directly above the undo area.)
    if (ScrollOfs.y > CaretPos.y) ScrollOfs.y = std::max(ScrollOfs.y - selLines, CaretPos.y);

    if (length > 0) std::memcpy(TextBuf.data() + CaretOfs, block.data(), length);
    const int lines = CountLines(block);
    CaretOfs = static_cast<uint16_t>(CaretOfs + length);
    CaretPos.y += lines;
    CacheLine = CaretPos.y;
    TextLen = static_cast<uint16_t>(TextLen + length - selLen);
    GapLen = static_cast<uint16_t>(GapLen - (length - selLen));
    CacheLineOfs = LineStartOf(CaretOfs);
    CaretPos.x = ColumnAt(CacheLineOfs, CaretOfs);
    if (!selectText) SelBegin = CaretOfs;
    SelEnd = CaretOfs;
    if (allowUndo) {
        UndoDelLen = static_cast<uint16_t>(UndoDelLen + delLen);
        UndoInsLen = static_cast<uint16_t>(UndoInsLen + length);
    }
    TextExtent.y += lines - selLines;
    ScrollOfs.y = std::max(0, std::min(ScrollOfs.y, TextExtent.y - Size.y));
    if (!IsClipboard()) Modified = true;
    ++ChangeCount;
    if (selLines != 0 || lines != 0) LinesChanged(editLine, editAtLineStart, selLines, lines);
    SetBufCapacity(static_cast<uint16_t>(TextLen + UndoDelLen));
    Update(selLines != 0 || lines != 0 ? ufView : ufLine);
    return true;
}

bool TTextEditor::InsertText(std::string_view text, bool selectText) { return InsertBlock(text, CanUndo, selectText); }

bool TTextEditor::InsertFrom(TTextEditor& editor) {
    // A copy first: the other editor's buffer must not change under the insertion.
    const std::string selected = editor.TextRange(editor.SelBegin, editor.SelEnd);
    return InsertBlock(selected, CanUndo, IsClipboard());
}

void TTextEditor::LinesChanged(int, bool, int, int) {}

void TTextEditor::DeleteSelection() { InsertText({}, false); }

void TTextEditor::DeleteRange(uint16_t from, uint16_t to, bool deleteSelectionInstead) {
    if (HasSelection() && deleteSelectionInstead) {
        DeleteSelection();
        return;
    }
    SetSelection(CaretOfs, to, true);
    DeleteSelection();
    SetSelection(from, CaretOfs, false);
    DeleteSelection();
}

void TTextEditor::Undo() {
    if (UndoDelLen == 0 && UndoInsLen == 0) return;
    SelBegin = static_cast<uint16_t>(CaretOfs - UndoInsLen);
    SelEnd = CaretOfs;
    const uint16_t length = UndoDelLen;
    // Taken out of the gap before the insertion may resize the buffer.
    const std::string deleted(TextBuf.data() + CaretOfs + GapLen - length, length);
    UndoDelLen = 0;
    UndoInsLen = 0;
    InsertBlock(deleted, false, true);
}

} // namespace kestrel
