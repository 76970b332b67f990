/*
 * Keeps a file's old contents beside it before a rewrite. ReadSameFile reads a name only while it
 * is still the regular file an earlier stat saw. CopyBeside writes bytes to a fresh unique file.
 * KeepOldFileBeside tries a second hard link first and falls back to reading and copying.
 */
#include "sys/old_contents.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "sys/file_descriptor.hpp"
#include "sys/unique_file.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kCopyTag = ".BAK";

} // namespace

bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::optional<std::string> ReadSameFile(const std::string& path, const struct stat& expected) {
    // The checks run on the opened descriptor, so the file read is the file checked; O_NOFOLLOW
    // refuses a symbolic link.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || !IsSameFile(status, expected))
        return std::nullopt;
    std::string bytes;
    if (!ReadAll(fd.get(), bytes)) return std::nullopt;
    return bytes;
}

std::string CopyBeside(const std::string& target, const struct stat& old, std::string_view bytes) {
    UniqueFile copy = CreateUniqueFileBeside(target, kCopyTag);
    if (!copy.fd.valid()) return {};
    bool written = ::fchmod(copy.fd.get(), old.st_mode & 07777) == 0 && WriteAll(copy.fd.get(), bytes) &&
                   ::fsync(copy.fd.get()) == 0;
    // Close runs even after a failed step, and a failed close fails the copy too.
    written = copy.fd.Close() && written;
    if (!written) {
        ::unlink(copy.name.c_str());
        return {};
    }
    return copy.name;
}

std::string KeepOldFileBeside(const std::string& target, const struct stat& old) {
    std::string name;
    {
        // The unique file only reserves a name; it is closed at the end of this block and removed
        // below so that link() can create it.
        UniqueFile reserved = CreateUniqueFileBeside(target, kCopyTag);
        if (!reserved.fd.valid()) return {};
        name = reserved.name;
    }
    // link() never follows or replaces what is at the new name: should
    // somebody take the name in the moment it is free, the link fails.
    ::unlink(name.c_str());
    if (::link(target.c_str(), name.c_str()) == 0) {
        struct stat linked {};
        if (::lstat(name.c_str(), &linked) == 0 && IsSameFile(linked, old)) return name;
        ::unlink(name.c_str());
        return {};
    }
    const auto bytes = ReadSameFile(target, old);
    return bytes ? CopyBeside(target, old, *bytes) : std::string{};
}

} // namespace kestrel
