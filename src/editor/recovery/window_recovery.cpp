/*
 * Copies a source editor's text and naming into a recovery record, and back again.
 */
#include "editor/recovery/window_recovery.hpp"

#include "editor/file_text_editor.hpp"

namespace kestrel {

RecoveryRecord RecordOfEditor(const TFileTextEditor& editor, std::string title, std::int64_t writtenAt) {
    RecoveryRecord record;
    record.originalPath = editor.FileName;
    record.title = std::move(title);
    record.writtenAt = writtenAt;
    record.unixLineEnds = editor.UnixLineEnds;
    // The text is held around a gap; joining the part before it to the part after it gives the
    // bytes in order.
    record.text = std::string(editor.TextBeforeGap()) + std::string(editor.TextAfterGap());
    return record;
}

bool RestoreRecord(TFileTextEditor& editor, const RecoveryRecord& record) {
    // Checked before anything in the editor is changed.
    if (record.text.size() > kMaxTextLen) return false;
    editor.SetSelection(0, editor.TextLen, false);
    // Not an edit that Undo takes back: the recovered text is where the user starts.
    if (!editor.InsertBlock(record.text, false, false)) return false;
    // The editor is renamed only when the record has a path that differs; an untitled record
    // leaves the editor's name alone.
    if (!record.originalPath.empty() && editor.FileName != record.originalPath) editor.NameNewFile(record.originalPath);
    editor.UnixLineEnds = record.unixLineEnds;
    editor.Modified = true;
    editor.SetCaret(0, 0);
    editor.TrackCaret(false);
    editor.Update(ufView | ufCaret);
    return true;
}

} // namespace kestrel
