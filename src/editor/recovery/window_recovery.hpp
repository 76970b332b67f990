#pragma once
// What a source window keeps of its recovery file: the slot it writes, once
// it has one, and when its next write is due.

#include <string>

#include "editor/recovery/recovery_record.hpp"
#include "editor/recovery/recovery_schedule.hpp"

namespace kestrel {

class TFileTextEditor;

struct WindowRecovery {
    int slot = 0; // none yet
    RecoverySchedule schedule;
};

// The editor's text as it is now, with what reopening it needs.
RecoveryRecord RecordOfEditor(const TFileTextEditor& editor, std::string title, std::int64_t writtenAt);

// Puts the record's text in place of the editor's, byte for byte, with the
// line ends its file is saved with, the caret at the top and the text
// marked modified (it was never saved); the original path is the editor's
// name unless the record has none. False, with the editor unchanged, when
// the text does not fit.
bool RestoreRecord(TFileTextEditor& editor, const RecoveryRecord& record);

} // namespace kestrel
