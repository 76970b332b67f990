// Collecting changes into one refresh: Lock/Unlock/Update/DoUpdate, caret
// tracking and scrolling, command states and activation.

#include <algorithm>

#include "core/commands.hpp"
#include "editor/editor_globals.hpp"
#include "editor/line_col_indicator.hpp"
#include "editor/text_editor.hpp"
#include "tv/controls/scroll_bar.hpp"

namespace kestrel {

// Locks nest. While locked, Update only collects flags, and the outermost Unlock runs DoUpdate
// once. An Unlock at depth 0 does nothing.
void TTextEditor::Lock() { ++LockDepth; }

void TTextEditor::Unlock() {
    if (LockDepth > 0) {
        --LockDepth;
        if (LockDepth == 0) DoUpdate();
    }
}

void TTextEditor::Update(uint8_t flags) {
    PendingUpdates |= flags;
    if (LockDepth == 0) DoUpdate();
}

void TTextEditor::DoUpdate() {
    if (PendingUpdates == 0) return;
    // The cursor is placed relative to the scroll position, so it can fall outside the view.
    SetCursor(CaretPos.x - ScrollOfs.x, CaretPos.y - ScrollOfs.y);
    // Lines are drawn in Draw whenever the screen is painted; both the whole
    // view and the caret's line come down to asking for that.
    if (PendingUpdates & (ufView | ufLine)) DrawView();
    // Each range ends at the extent less the view size. Paging moves half a width, or a height
    // less one line. Example: 100 lines in 25 rows gives 0..75 with a page of 24.
    if (HScrollBar != nullptr) HScrollBar->SetParams(ScrollOfs.x, 0, TextExtent.x - Size.x, Size.x / 2, 1);
    if (VScrollBar != nullptr) VScrollBar->SetParams(ScrollOfs.y, 0, TextExtent.y - Size.y, Size.y - 1, 1);
    if (PosIndicator != nullptr) PosIndicator->SetValue(CaretPos, AutoIndent, Modified);
    if (State & tv::sfActive) UpdateCommands();
    PendingUpdates = 0;
}

bool TTextEditor::CaretVisible() const { return ScrollOfs.y <= CaretPos.y && CaretPos.y < ScrollOfs.y + Size.y; }

void TTextEditor::TrackCaret(bool center) {
    if (center) {
        ScrollTo(CaretPos.x - Size.x + 1, CaretPos.y - Size.y / 2);
    } else {
        ScrollTo(std::max(CaretPos.x - Size.x + 1, std::min(ScrollOfs.x, CaretPos.x)),
                 std::max(CaretPos.y - Size.y + 1, std::min(ScrollOfs.y, CaretPos.y)));
    }
}

// Text shorter than the view clamps to 0. Only a real change asks for a redraw.
void TTextEditor::ScrollTo(int x, int y) {
    x = std::max(0, std::min(x, TextExtent.x - Size.x));
    y = std::max(0, std::min(y, TextExtent.y - Size.y));
    if (x != ScrollOfs.x || y != ScrollOfs.y) {
        ScrollOfs = {x, y};
        Update(ufView);
    }
}

// A command is enabled only while this editor is active, whatever `enable` says.
void TTextEditor::SetCmdState(uint16_t command, bool enable) {
    if (enable && (State & tv::sfActive))
        EnableCommand(command);
    else
        DisableCommand(command);
}

// Cut, copy and paste are left alone in the clipboard editor. Paste needs a selection in the
// clipboard.
void TTextEditor::UpdateCommands() {
    SetCmdState(tv::cmUndo, UndoDelLen != 0 || UndoInsLen != 0);
    if (!IsClipboard()) {
        SetCmdState(tv::cmCut, HasSelection());
        SetCmdState(tv::cmCopy, HasSelection());
        const TTextEditor* clipboard = Editors().ClipboardEditor;
        SetCmdState(tv::cmPaste, clipboard != nullptr && clipboard->HasSelection());
    }
    SetCmdState(tv::cmClear, HasSelection());
    SetCmdState(cmFind, true);
    SetCmdState(cmReplace, true);
    SetCmdState(cmSearchAgain, true);
}

void TTextEditor::SetState(uint16_t aState, bool enable) {
    tv::TView::SetState(aState, enable);
    if (aState & tv::sfActive) {
        // The bars and the indicator show only while their editor is active.
        if (HScrollBar != nullptr) HScrollBar->SetState(tv::sfVisible, enable);
        if (VScrollBar != nullptr) VScrollBar->SetState(tv::sfVisible, enable);
        if (PosIndicator != nullptr) PosIndicator->SetState(tv::sfVisible, enable);
        UpdateCommands();
    }
    // Becoming exposed releases one lock level, so updates collected before that run then.
    if ((aState & tv::sfExposed) && enable) Unlock();
}

} // namespace kestrel
