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

} // namespace kestrel
