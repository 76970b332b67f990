#pragma once
// A recovery file's contents: the unsaved text of one source window with
// what is needed to open it again as it was. The layout, little-endian:
//
//   offset  size  field
//        0    16  "KESTREL RECOVERY"
//       16     2  layout version, 1
//       18     2  flags: bit 0 = the file on disk ends its lines in LF alone
//       20     8  when it was written, seconds since 1970 (signed)
//       28     4  length of the original path (0 for an untitled window)
//       32     4  length of the window title
//       36     4  length of the text
//       40     .  the path, the title, the text, each byte as it was
//      end     4  CRC-32 of every byte before it
//
// The text is the editor's bytes exactly (CR LF line ends, tabs, any byte);
// the CRC refuses a file damaged anywhere, the lengths a truncated one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

struct RecoveryRecord {
    std::string originalPath; // empty for a window that was never named
    std::string title;
    std::int64_t writtenAt = 0; // seconds since 1970, UTC
    bool unixLineEnds = false;
    std::string text;

    friend bool operator==(const RecoveryRecord&, const RecoveryRecord&) = default;
};

// Far above anything an editor holds, so that a damaged length is refused
// before anything is allocated for it.
inline constexpr std::size_t kMaxRecoveryPath = 4096;
inline constexpr std::size_t kMaxRecoveryTitle = 4096;
inline constexpr std::size_t kMaxRecoveryText = 1024 * 1024;
inline constexpr std::size_t kRecoveryHeaderSize = 40;
inline constexpr std::size_t kRecoveryTrailerSize = 4;
inline constexpr std::size_t kMaxRecoveryFileSize =
    kRecoveryHeaderSize + kMaxRecoveryPath + kMaxRecoveryTitle + kMaxRecoveryText + kRecoveryTrailerSize;

enum class RecoveryReadStatus {
    Read,
    NotRecoveryFile, // the bytes do not begin as a recovery file does
    UnknownVersion,  // a layout this program does not know
    Truncated,       // shorter than its own lengths say
    Corrupt,         // lengths out of range, bytes after the end, or a wrong CRC
    Unreadable,      // the file could not be read (set by the store, never by the decoder)
};

struct RecoveryReadResult {
    RecoveryReadStatus status = RecoveryReadStatus::NotRecoveryFile;
    RecoveryRecord record; // only when status is Read
};

// The whole file for a record whose fields lie within the limits above;
// longer fields are cut to them.
std::string EncodeRecoveryRecord(const RecoveryRecord& record);

// Reads any bytes; never trusts a length before checking it.
RecoveryReadResult DecodeRecoveryRecord(std::string_view bytes);

} // namespace kestrel
