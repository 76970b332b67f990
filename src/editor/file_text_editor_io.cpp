// TFileTextEditor: reading the file into the buffer and writing it back.

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/text_file_io.hpp"
#include "tv/commands.hpp"

#include <algorithm>
#include <string>

namespace kestrel {

bool TFileTextEditor::LoadFile() {
    TextFileReader file(FileName);
    if (!file.IsOpen()) {
        AskEditorDialog(dlgReadError, &FileName);
    } else if (file.Size() > kMaxTextLen) {
        AskEditorDialog(dlgOutOfMemory);
    } else {
        std::string text(static_cast<size_t>(file.Size()), '\0');
        if (file.ReadExactly(text)) {
            if (!LoadText(std::move(text))) return false;
            DiskStamp = file.Stamp();
            return true;
        }
        AskEditorDialog(dlgReadError, &FileName);
    }
    SetTextLen(0);
    return false;
}

bool TFileTextEditor::LoadText(std::string text) {
    UnixLineEnds = HasUnixLineEnds(text);
    if (UnixLineEnds) text = ToEditorLineEnds(text);
    if (text.size() > kMaxTextLen || !SetBufCapacity(static_cast<uint16_t>(text.size()))) {
        AskEditorDialog(dlgOutOfMemory);
        SetTextLen(0);
        return false;
    }
    // The whole file goes to the top of the buffer.
    const auto length = static_cast<uint16_t>(text.size());
    std::copy(text.begin(), text.end(), TextBuf.data() + (BufCapacity - length));
    SetTextLen(length);
    return true;
}

bool TFileTextEditor::MayOverwrite() {
    if (!DiskStamp) return true;
    const std::optional<FileStamp> now = StampOf(FileName);
    // A file that is gone has nothing to lose.
    if (!now || *now == *DiskStamp) return true;
    return AskEditorDialog(dlgChangedOnDisk, &FileName) == tv::cmYes;
}

bool TFileTextEditor::SaveFile() {
    // Answering No is not a failure to report, but the text is not saved:
    // the window stays modified, and closing or exiting does not go on.
    if (!MayOverwrite()) return false;
    const bool backup = (Editors().EditFlags & efMakeBackup) != 0;
    SafeWriteResult result;
    if (UnixLineEnds) {
        const std::string text = ToUnixLineEnds(std::string(TextBeforeGap()) + std::string(TextAfterGap()));
        result = SaveTextFile(FileName, text, {}, backup);
    } else {
        result = SaveTextFile(FileName, TextBeforeGap(), TextAfterGap(), backup);
    }
    switch (result) {
    case SafeWriteResult::Written:
        Modified = false;
        DiskStamp = StampOf(FileName);
        Update(ufCaret);
        return true;
    case SafeWriteResult::CreateFailed: AskEditorDialog(dlgCreateError, &FileName); return false;
    case SafeWriteResult::WriteFailed: AskEditorDialog(dlgWriteError, &FileName); return false;
    }
    return false;
}

} // namespace kestrel
