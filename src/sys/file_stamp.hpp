#pragma once
// What tells one state of a file on disk from another without reading it:
// its size and its modification time, to the nanosecond.

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace kestrel {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& status);

// The stamp of the file a name (or the link of that name) leads to; none
// when there is nothing there.
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace kestrel
