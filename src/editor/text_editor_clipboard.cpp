// Exchanging text with the clipboard editor.

#include "editor/editor_globals.hpp"
#include "editor/text_editor.hpp"

namespace kestrel {

bool TTextEditor::IsClipboard() const { return Editors().ClipboardEditor == this; }

bool TTextEditor::ClipCopy() {
    TTextEditor* clipboard = Editors().ClipboardEditor;
    if (clipboard == nullptr || clipboard == this) return false;
    // The clipboard's selection is replaced by a copy of this one and stays
    // selected there: it is what a later paste takes.
    const bool copied = clipboard->InsertFrom(*this);
    Selecting = false;
    Update(ufCaret);
    return copied;
}

void TTextEditor::ClipCut() {
    if (ClipCopy()) DeleteSelection();
}

void TTextEditor::ClipPaste() {
    TTextEditor* clipboard = Editors().ClipboardEditor;
    if (clipboard != nullptr && clipboard != this) InsertFrom(*clipboard);
}

} // namespace kestrel
