#include "editor/recovery/window_recovery.hpp"

#include "editor/file_text_editor.hpp"

namespace kestrel {

RecoveryRecord RecordOfEditor(const TFileTextEditor& editor, std::string title, std::int64_t writtenAt) {
    RecoveryRecord record;
    record.originalPath = editor.FileName;
    record.title = std::move(title);
    record.writtenAt = writtenAt;
    record.unixLineEnds = editor.UnixLineEnds;
    record.text = std::string(editor.TextBeforeGap()) + std::string(editor.TextAfterGap());
    return record;
}

} // namespace kestrel
