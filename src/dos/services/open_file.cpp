/*
 * Wraps host file descriptors behind DOS-style results. The factories build the four kinds, but
 * only Host opens a descriptor, which the destructor closes once the last shared_ptr owner
 * releases the object. Read, Write, TruncateHere, Seek, Stamp and SetStamp act on that descriptor.
 * Host failures come back as DOS error codes through DosErrorFromErrno, with a fallback chosen per
 * call for errno values it does not map.
 */
#include "dos/services/open_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::dos {

DosError DosErrorFromErrno(int error, DosError otherwise) {
    switch (error) {
    case ENOENT: return DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
    case ENOTEMPTY:
    case ELOOP: return DosError::AccessDenied;
    case EMFILE:
    case ENFILE: return DosError::TooManyOpenFiles;
    case EBADF: return DosError::InvalidHandle;
    // Any errno not listed gives the caller's fallback, so each call site picks the most fitting
    // DOS error.
    default: return otherwise;
    }
}

std::shared_ptr<OpenFile> OpenFile::Console() {
    // With fd -1 the destructor closes nothing for these kinds.
    return std::make_shared<OpenFile>(Key{}, OpenFileKind::Console, StandardStream::Input, -1, FileAccess::ReadWrite);
}

std::shared_ptr<OpenFile> OpenFile::Null() {
    return std::make_shared<OpenFile>(Key{}, OpenFileKind::Null, StandardStream::Input, -1, FileAccess::ReadWrite);
}

std::shared_ptr<OpenFile> OpenFile::Stream(StandardStream stream) {
    // Standard input is read-only; the output streams are write-only.
    const FileAccess access = stream == StandardStream::Input ? FileAccess::Read : FileAccess::Write;
    return std::make_shared<OpenFile>(Key{}, OpenFileKind::Stream, stream, -1, access);
}

DosResult<std::shared_ptr<OpenFile>> OpenFile::Host(const std::filesystem::path& path, FileAccess access,
                                                    CreateMode mode) {
    // O_NOFOLLOW makes opening a symbolic link fail with ELOOP, which maps to AccessDenied.
    // O_CLOEXEC keeps the descriptor out of child processes.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
    }
    if (mode == CreateMode::CreateOrTruncate) {
        flags |= O_CREAT | O_TRUNC;
    }
    // The 0666 mode applies only when the file is created, and the process umask still narrows it.
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return DosErrorFromErrno(errno, DosError::AccessDenied);
    }
    struct stat info {};
    // POSIX lets a directory be opened read-only, so it is closed here and refused as DOS would.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return DosError::AccessDenied;
    }
    return std::make_shared<OpenFile>(Key{}, OpenFileKind::File, StandardStream::Input, fd, access);
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

DosResult<std::size_t> OpenFile::Read(std::span<uint8_t> buffer) {
    if (!CanRead()) {
        return DosError::AccessDenied;
    }
    std::size_t total = 0;
    // Loops until the buffer is full or end of file, retrying on EINTR, so a short total means end
    // of file, not a partial read.
    while (total < buffer.size()) {
        const ssize_t n = ::read(fd_, buffer.data() + total, buffer.size() - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return DosErrorFromErrno(errno, DosError::AccessDenied);
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    return total;
}

DosResult<std::size_t> OpenFile::Write(std::span<const uint8_t> bytes) {
    if (!CanWrite()) {
        return DosError::AccessDenied;
    }
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + total, bytes.size() - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Once some bytes are written, an error ends the loop with that count instead of
            // failing the whole call.
            if (total > 0) {
                break; // a full disk: DOS reports the bytes written
            }
            return DosErrorFromErrno(errno, DosError::AccessDenied);
        }
        total += static_cast<std::size_t>(n);
    }
    return total;
}

DosError OpenFile::TruncateHere() {
    if (!CanWrite()) {
        return DosError::AccessDenied;
    }
    // Truncates at the current position without moving it.
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fd_, position) != 0) {
        return DosErrorFromErrno(errno, DosError::AccessDenied);
    }
    return DosError::None;
}

DosResult<uint32_t> OpenFile::Seek(int64_t offset, int whence) {
    // whence goes straight to lseek, so it must be SEEK_SET, SEEK_CUR or SEEK_END. A failed or
    // negative seek is reported as InvalidFunction.
    const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (position < 0) {
        return DosError::InvalidFunction;
    }
    return static_cast<uint32_t>(position);
}

DosResult<DosStamp> OpenFile::Stamp() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        return DosErrorFromErrno(errno, DosError::InvalidHandle);
    }
    return ToDosStamp(info.st_mtime);
}

DosError OpenFile::SetStamp(DosStamp stamp) {
    // UTIME_OMIT leaves the access time alone; only the modification time is set, with zero
    // nanoseconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {FromDosStamp(stamp), 0}};
    if (::futimens(fd_, times) != 0) {
        return DosErrorFromErrno(errno, DosError::AccessDenied);
    }
    return DosError::None;
}

} // namespace kestrel::dos
