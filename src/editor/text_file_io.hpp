#pragma once
// Reading a source file into an editor's buffer and writing it back so that
// a failure never leaves a truncated or half-written file (WriteFileSafely).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sys/file_descriptor.hpp"
#include "sys/file_stamp.hpp"
#include "sys/safe_file_write.hpp"

namespace kestrel {

// A regular file opened for reading; closed when it goes.
class TextFileReader {
public:
    explicit TextFileReader(const std::string& path);

    // False when the name names no readable regular file.
    bool IsOpen() const { return fd_.valid(); }
    std::uint64_t Size() const { return size_; }
    // The state of the file that was opened, to tell later changes by.
    const FileStamp& Stamp() const { return stamp_; }
    // Reads exactly into.size() bytes; false on an error or a short file.
    bool ReadExactly(std::span<char> into);

private:
    FileDescriptor fd_;
    std::uint64_t size_ = 0;
    FileStamp stamp_;
};

// Sources written on Linux end their lines with a line feed alone, which the
// editor would show as one long line: such a text (no carriage return at all)
// is given carriage return, line feed pairs when it is read, and they are
// taken back out when it is written, so the file keeps its own convention.
bool HasUnixLineEnds(std::string_view text);
std::string ToEditorLineEnds(std::string_view text);
std::string ToUnixLineEnds(std::string_view text);

// The backup's extension, and the backup's name: the file's directory and
// name with that extension.
inline constexpr std::string_view kBackupExtension = ".BAK";
std::string BackupFileName(std::string_view path);

// Writes the two parts of the text (before and after the gap) as the new
// contents of path, keeping the old file's permission bits. A link is saved
// through to the file it leads to. With makeBackup, the old contents become
// the ".BAK" file (replacing an older one). On any failure the old file and
// an existing backup stay as they were.
SafeWriteResult SaveTextFile(const std::string& path, std::string_view before, std::string_view after, bool makeBackup);

} // namespace kestrel
