#pragma once
// Reading a small file whole. (Files are written by WriteFileSafely, in
// sys/safe_file_write.hpp.)

#include <cstddef>
#include <string>

namespace kestrel {

enum class FileReadStatus {
    Read,    // the bytes are the file's complete contents
    Missing, // no file of that name (or an empty name)
    Failed,  // something is there but could not be read completely
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes; // empty unless status is Read
};

// Reads a regular file completely. Directories and special files (devices,
// pipes) count as Failed and are never waited on.
FileReadResult ReadWholeFile(const std::string& path);

// The same for the first `limit` bytes of a file (all of a shorter one), for
// a format whose reader stops at a known length: the rest is never read.
FileReadResult ReadFileStart(const std::string& path, std::size_t limit);

} // namespace kestrel
