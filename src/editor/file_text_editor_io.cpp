// TFileTextEditor: reading the file into the buffer and writing it back.

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/text_file_io.hpp"

namespace kestrel {

bool TFileTextEditor::LoadFile() {
    uint16_t length = 0;
    bool loaded = false;
    TextFileReader file(FileName);
    if (!file.IsOpen()) {
        AskEditorDialog(dlgReadError, &FileName);
    } else if (file.Size() > kMaxTextLen || !SetBufCapacity(static_cast<uint16_t>(file.Size()))) {
        AskEditorDialog(dlgOutOfMemory);
    } else {
        const auto size = static_cast<uint16_t>(file.Size());
        // The whole file goes to the top of the buffer.
        if (file.ReadExactly({TextBuf.data() + BufCapacity - size, size})) {
            length = size;
            loaded = true;
        } else {
            AskEditorDialog(dlgReadError, &FileName);
        }
    }
    SetTextLen(length);
    return loaded;
}

bool TFileTextEditor::SaveFile() {
    const bool backup = (Editors().EditFlags & efMakeBackup) != 0;
    switch (SaveTextFile(FileName, TextBeforeGap(), TextAfterGap(), backup)) {
    case SaveResult::Saved:
        Modified = false;
        Update(ufCaret);
        return true;
    case SaveResult::CreateFailed:
        AskEditorDialog(dlgCreateError, &FileName);
        return false;
    case SaveResult::WriteFailed:
        AskEditorDialog(dlgWriteError, &FileName);
        return false;
    }
    return false;
}

} // namespace kestrel
