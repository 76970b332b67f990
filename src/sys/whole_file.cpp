#include "sys/whole_file.hpp"

#include "sys/paths.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

// Owns a file descriptor; Close reports what a bare destructor would hide.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    bool Close()
    {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

bool NamesNothing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

bool ReadAll(int fd, std::string& bytes)
{
    std::array<char, 16 * 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Makes the rename itself durable. A failure here cannot be undone and the
// new file is in place already, so it is not reported.
void SyncDirectoryOf(const std::string& path)
{
    const auto directory = DirectoryPart(path);
    const std::string name = directory.empty() ? std::string{"."} : std::string{directory};
    FileDescriptor fd{::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.valid())
        (void)::fsync(fd.get());
}

// A file that nobody may write is left alone, as DOS refused to delete a
// read-only file; the permission bits decide even for the superuser.
bool IsReadOnly(const std::string& path, const struct stat& status)
{
    return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool WriteTemporary(const std::string& temporary, std::string_view contents,
                    const struct stat* keep)
{
    const mode_t mode = keep != nullptr ? (keep->st_mode & 07777) : 0666;
    FileDescriptor fd{::open(temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)};
    if (!fd.valid())
        return false;
    bool written = true;
    if (keep != nullptr) {
        // The creation mode passed through the umask; the old file's bits win.
        written = ::fchmod(fd.get(), keep->st_mode & 07777) == 0;
        // Keeping the owner is best effort: only a privileged user may give files away.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), keep->st_uid, keep->st_gid);
    }
    written = written && WriteAll(fd.get(), contents) && ::fsync(fd.get()) == 0;
    const bool closed = fd.Close();
    if (!(written && closed)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path)
{
    if (path.empty())
        return {FileReadStatus::Missing, {}};
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        return {NamesNothing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed, {}};
    if (!S_ISREG(status.st_mode))
        return {FileReadStatus::Failed, {}};

    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd.valid())
        return {NamesNothing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed, {}};
    // The name may have been replaced between the two looks.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {FileReadStatus::Failed, {}};

    FileReadResult result{FileReadStatus::Read, {}};
    if (!ReadAll(fd.get(), result.bytes) || !fd.Close())
        return {FileReadStatus::Failed, {}};
    return result;
}

bool ReplaceFileThroughTemporary(const std::string& target, const std::string& temporary,
                                 std::string_view contents)
{
    if (target.empty() || temporary.empty() || target == temporary)
        return false;
    struct stat old{};
    const bool targetExists = ::stat(target.c_str(), &old) == 0;
    // Only a regular file is replaced: a directory or device of that name stays.
    if (targetExists && (!S_ISREG(old.st_mode) || IsReadOnly(target, old)))
        return false;

    // A leftover temporary file (or link) from an earlier failed attempt is
    // removed so that the new one is certainly ours; a directory stays and
    // makes the creation fail.
    ::unlink(temporary.c_str());
    if (!WriteTemporary(temporary, contents, targetExists ? &old : nullptr))
        return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectoryOf(target);
    return true;
}

} // namespace kestrel
