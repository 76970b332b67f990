#pragma once
// Reading a small file whole, and replacing a file by new contents without
// ever leaving a moment in which it is missing or half written.

#include <string>
#include <string_view>

namespace kestrel {

enum class FileReadStatus {
    Read,     // the bytes are the file's complete contents
    Missing,  // no file of that name (or an empty name)
    Failed,   // something is there but could not be read completely
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;  // empty unless status is Read
};

// Reads a regular file completely. Directories and special files (devices,
// pipes) count as Failed and are never waited on.
FileReadResult ReadWholeFile(const std::string& path);

// Writes the contents to a fresh temporary file, forces it to disk and
// renames it over the target, which keeps its permission bits. Any failure
// leaves the target as it was and removes the temporary file; a temporary
// name that is taken by a directory makes it fail, and so does a target
// that is not a regular file or is read-only (no write permission bit set,
// or not writable by us).
[[nodiscard]] bool ReplaceFileThroughTemporary(const std::string& target,
                                               const std::string& temporary,
                                               std::string_view contents);

} // namespace kestrel
