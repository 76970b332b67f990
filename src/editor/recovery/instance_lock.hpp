#pragma once
// The lock file by which a running program keeps its recovery files to
// itself: an exclusive flock held for as long as this object lives (the
// system drops it when the process ends, however it ends). A lock is held
// only on the file that still bears its name, so that a lock file removed
// by its last holder is never mistaken for a live one.

#include <optional>
#include <string>

#include "sys/file_descriptor.hpp"

namespace kestrel {

class InstanceLock {
public:
    // A new lock file of a unique id in directory (ending in "/").
    static std::optional<InstanceLock> CreateNew(const std::string& directory);
    // The lock of an existing id, made when its file is missing; nothing
    // while another open file holds it, in this process or any other.
    static std::optional<InstanceLock> TryTake(const std::string& directory, const std::string& instance);

    const std::string& Instance() const { return instance_; }
    const std::string& Path() const { return path_; }
    bool Held() const { return fd_.valid(); }
    // Removes the lock file while the lock is still held, then lets it go.
    void RemoveAndRelease();

private:
    InstanceLock(FileDescriptor fd, std::string instance, std::string path)
        : fd_(std::move(fd)), instance_(std::move(instance)), path_(std::move(path)) {}

    FileDescriptor fd_;
    std::string instance_;
    std::string path_;
};

} // namespace kestrel
