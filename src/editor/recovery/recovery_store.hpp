#pragma once
// The recovery folder of the program directory as this running program
// uses it: it writes the unsaved text of its windows there, each window in
// a slot of its own, and removes a window's file when the text is saved or
// deliberately thrown away. At start it claims the files that programs
// which ended without closing their windows left behind (never those of a
// program still running), so they can be opened again or deleted.
//
// Nothing here touches the original files, and no failure is thrown: a
// write that fails leaves the previous recovery file as it was.

#include <optional>
#include <string>
#include <vector>

#include "editor/recovery/instance_lock.hpp"
#include "editor/recovery/recovery_record.hpp"

namespace kestrel {

// A recovery file of a program that has ended.
struct EndedRecoveryFile {
    std::string path;
    RecoveryReadStatus status = RecoveryReadStatus::Unreadable;
    RecoveryRecord record; // only when status is Read
};

// The ended programs' files, held for this program while it lives: no other
// program offers them meanwhile. The locks of programs whose files are all
// gone are removed with it; the others stay, free to be claimed again.
class EndedRecovery {
public:
    EndedRecovery() = default;
    ~EndedRecovery();
    EndedRecovery(EndedRecovery&&) = default;
    EndedRecovery& operator=(EndedRecovery&&) = default;
    EndedRecovery(const EndedRecovery&) = delete;
    EndedRecovery& operator=(const EndedRecovery&) = delete;

    // Oldest first; damaged files are listed with their status.
    const std::vector<EndedRecoveryFile>& Files() const { return files_; }

private:
    friend class RecoveryStore;
    std::string directory_;
    std::vector<InstanceLock> locks_;
    std::vector<EndedRecoveryFile> files_;
};

class RecoveryStore {
public:
    // Makes "<programDirectory>recovery/" (mode 0700) when missing and
    // takes a new instance lock there; nothing when either fails.
    static std::optional<RecoveryStore> Open(const std::string& programDirectory);

    ~RecoveryStore();
    RecoveryStore(RecoveryStore&&) = default;
    RecoveryStore& operator=(RecoveryStore&&) = default;
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // The folder, ending in "/".
    const std::string& Directory() const { return directory_; }
    const std::string& Instance() const { return lock_.Instance(); }

    // A slot number no window of this program has had.
    int NewSlot() { return nextSlot_++; }
    std::string SlotPath(int slot) const;
    // Replaces the slot's file atomically: a reader sees the old record or the new one.
    bool Write(int slot, const RecoveryRecord& record);
    // A missing file counts as removed.
    bool Remove(int slot);
    // The slots whose files are there now, in order.
    std::vector<int> WrittenSlots() const;

    // Claims the files of every program that ended with windows unsaved
    // and whose lock is free; removes their half-written temporary files
    // and the locks of programs that left no files.
    EndedRecovery ClaimEnded();
    // Moves an ended program's file into a new slot of this program, for a
    // window opened from it; the slot, or nothing when the move fails.
    std::optional<int> Adopt(const EndedRecoveryFile& file);
    // Deletes an ended program's file.
    bool Discard(const EndedRecoveryFile& file);

private:
    RecoveryStore(std::string directory, InstanceLock lock)
        : directory_(std::move(directory)), lock_(std::move(lock)) {}

    std::string directory_;
    InstanceLock lock_;
    int nextSlot_ = 1;
};

// Reads one recovery file; anything but a regular file of at most
// kMaxRecoveryFileSize bytes is refused.
RecoveryReadResult ReadRecoveryFile(const std::string& path);

} // namespace kestrel
