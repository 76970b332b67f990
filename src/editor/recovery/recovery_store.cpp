/*
 * Manages one program's recovery folder on top of InstanceLock and the record codec. Open takes a
 * fresh instance lock; Write, Remove and WrittenSlots work on this instance's slot files.
 * ClaimEnded locks the ids of ended programs so their files can be read, then adopted by rename or
 * discarded. Each query lists the folder anew rather than keeping state, and the destructors
 * remove a lock file only when its instance has no record files left, so files left behind stay
 * claimable.
 */
#include "editor/recovery/recovery_store.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/recovery/recovery_names.hpp"
#include "sys/safe_file_write.hpp"
#include "sys/unique_file.hpp"
#include "sys/whole_file.hpp"

namespace kestrel {

namespace {

constexpr int kOpenAttempts = 4;

std::vector<std::string> NamesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // A read error ends the listing quietly with what was gathered so far, so a missing folder
    // lists nothing.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

bool HasRecordsOf(const std::string& directory, const std::string& instance) {
    const std::vector<std::string> names = NamesIn(directory);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        const auto parsed = ParseRecoveryRecordName(name);
        return parsed && parsed->instance == instance;
    });
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

// Made when missing; a link or anything else of that name is not used.
bool PrepareFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The safe save's temporary files are hidden names that begin with the record's name.
bool IsTemporaryOf(const std::string& name, const std::string& instance) {
    return name.starts_with("." + instance + "-");
}

} // namespace

RecoveryReadResult ReadRecoveryFile(const std::string& path) {
    // One byte past the limit is asked for, so a larger file is seen as too large without being
    // read whole.
    FileReadResult file = ReadFileStart(path, kMaxRecoveryFileSize + 1);
    if (file.status != FileReadStatus::Read) return {RecoveryReadStatus::Unreadable, {}};
    if (file.bytes.size() > kMaxRecoveryFileSize) return {RecoveryReadStatus::Corrupt, {}};
    return DecodeRecoveryRecord(file.bytes);
}

EndedRecovery::~EndedRecovery() {
    for (InstanceLock& lock : locks_) {
        // Instances whose files were all adopted or discarded lose their lock file; the others
        // keep it, so a later start can claim the rest.
        if (lock.Held() && !HasRecordsOf(directory_, lock.Instance())) lock.RemoveAndRelease();
    }
}

std::optional<RecoveryStore> RecoveryStore::Open(const std::string& programDirectory) {
    // Named without a final "/", which would lead lstat through a link.
    const std::string folder = programDirectory + std::string{kRecoveryFolderName};
    if (!PrepareFolder(folder)) return std::nullopt;
    const std::string directory = folder + "/";
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        std::optional<InstanceLock> lock = InstanceLock::CreateNew(directory);
        if (!lock) return std::nullopt;
        // An id whose lock file went missing may still have files: those stay the ended program's.
        if (!HasRecordsOf(directory, lock->Instance())) return RecoveryStore{directory, std::move(*lock)};
        // The lock is dropped together with its file and another id is tried, up to kOpenAttempts
        // times.
        lock->RemoveAndRelease();
    }
    return std::nullopt;
}

RecoveryStore::~RecoveryStore() {
    // While any slot file is still there the lock file stays, so the next start finds this
    // instance's records.
    if (lock_.Held() && WrittenSlots().empty()) lock_.RemoveAndRelease();
}

std::string RecoveryStore::SlotPath(int slot) const {
    return directory_ + RecoveryRecordFileName(lock_.Instance(), slot);
}

bool RecoveryStore::Write(int slot, const RecoveryRecord& record) {
    return WriteFileSafely(SlotPath(slot), EncodeRecoveryRecord(record)) == SafeWriteResult::Written;
}

bool RecoveryStore::Remove(int slot) { return RemoveFile(SlotPath(slot)); }

std::vector<int> RecoveryStore::WrittenSlots() const {
    std::vector<int> slots;
    for (const std::string& name : NamesIn(directory_)) {
        const auto parsed = ParseRecoveryRecordName(name);
        if (parsed && parsed->instance == lock_.Instance()) slots.push_back(parsed->slot);
    }
    std::sort(slots.begin(), slots.end());
    return slots;
}

EndedRecovery RecoveryStore::ClaimEnded() {
    EndedRecovery ended;
    ended.directory_ = directory_;
    const std::vector<std::string> names = NamesIn(directory_);
    std::set<std::string> withRecords;
    std::set<std::string> withLocks;
    for (const std::string& name : names) {
        if (const auto record = ParseRecoveryRecordName(name)) withRecords.insert(record->instance);
        if (auto lock = ParseRecoveryLockName(name)) withLocks.insert(std::move(*lock));
    }
    // This program's own id is never claimed or swept.
    withRecords.erase(Instance());
    withLocks.erase(Instance());

    for (const std::string& instance : withLocks) {
        if (withRecords.contains(instance)) continue;
        // A program that ended before it wrote anything left only its lock.
        if (auto stale = InstanceLock::TryTake(directory_, instance)) {
            // Records are looked for again after the lock is taken, since the program may have
            // written one between the listing and now.
            if (!HasRecordsOf(directory_, instance)) stale->RemoveAndRelease();
        }
    }
    for (const std::string& instance : withRecords) {
        // TryTake fails for a program still running, which holds its lock, so its files are
        // skipped; a missing lock file is made here.
        if (auto lock = InstanceLock::TryTake(directory_, instance)) ended.locks_.push_back(std::move(*lock));
    }

    for (const InstanceLock& lock : ended.locks_) {
        for (const std::string& name : names) {
            // Leftover temporary files of a claimed instance are removed, not listed.
            if (IsTemporaryOf(name, lock.Instance())) RemoveFile(directory_ + name);
            const auto record = ParseRecoveryRecordName(name);
            if (!record || record->instance != lock.Instance()) continue;
            // Starts as Unreadable; every field is then replaced by what ReadRecoveryFile returns.
            EndedRecoveryFile file{directory_ + name, RecoveryReadStatus::Unreadable, {}};
            RecoveryReadResult read = ReadRecoveryFile(file.path);
            file.status = read.status;
            file.record = std::move(read.record);
            ended.files_.push_back(std::move(file));
        }
    }
    // A file that failed to read keeps writtenAt 0, so it sorts before every record dated after
    // 1970; ties fall back to the path.
    std::sort(ended.files_.begin(), ended.files_.end(), [](const auto& a, const auto& b) {
        return a.record.writtenAt != b.record.writtenAt ? a.record.writtenAt < b.record.writtenAt : a.path < b.path;
    });
    return ended;
}

std::optional<int> RecoveryStore::Adopt(const EndedRecoveryFile& file) {
    const int slot = NewSlot();
    // The slot number is used up even when the rename fails, so it is never reused.
    if (std::rename(file.path.c_str(), SlotPath(slot).c_str()) != 0) return std::nullopt;
    SyncDirectoryOf(SlotPath(slot));
    return slot;
}

bool RecoveryStore::Discard(const EndedRecoveryFile& file) { return RemoveFile(file.path); }

} // namespace kestrel
