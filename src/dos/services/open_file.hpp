#pragma once
// What a DOS file handle refers to: the console, the null device, one of the
// host's standard streams (when redirected), or a host file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "dos/console/host_console.hpp"
#include "dos/files/dos_time.hpp"
#include "dos/services/dos_error.hpp"

namespace kestrel::dos {

enum class OpenFileKind : uint8_t { Console, Null, Stream, File };

// The access bits of the open mode (AL of function 3Dh).
enum class FileAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

enum class CreateMode : uint8_t { OpenExisting, CreateOrTruncate };

class OpenFile {
public:
    static std::shared_ptr<OpenFile> Console();
    static std::shared_ptr<OpenFile> Null();
    static std::shared_ptr<OpenFile> Stream(StandardStream stream);
    static DosResult<std::shared_ptr<OpenFile>> Host(const std::filesystem::path& path, FileAccess access,
                                                     CreateMode mode);

    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    OpenFileKind Kind() const { return kind_; }
    StandardStream StreamId() const { return stream_; }
    bool CanRead() const { return access_ != FileAccess::Write; }
    bool CanWrite() const { return access_ != FileAccess::Read; }

    // Host files only.
    DosResult<std::size_t> Read(std::span<uint8_t> buffer);
    DosResult<std::size_t> Write(std::span<const uint8_t> bytes);
    // Sets the file's size to the current position (a write of zero bytes).
    DosError TruncateHere();
    DosResult<uint32_t> Seek(int64_t offset, int whence);
    DosResult<DosStamp> Stamp() const;
    DosError SetStamp(DosStamp stamp);

    // Only the factories above can make the key.
    class Key {
        friend class OpenFile;
        Key() = default;
    };
    OpenFile(Key, OpenFileKind kind, StandardStream stream, int fd, FileAccess access)
        : kind_(kind), stream_(stream), fd_(fd), access_(access) {}

private:
    OpenFileKind kind_;
    StandardStream stream_;
    int fd_;
    FileAccess access_;
};

// The errno of a failed host call as the DOS error a program expects.
DosError DosErrorFromErrno(int error, DosError otherwise);

} // namespace kestrel::dos
