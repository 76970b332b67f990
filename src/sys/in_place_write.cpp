#include "sys/in_place_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "sys/file_descriptor.hpp"
#include "sys/old_contents.hpp"
#include "sys/unique_file.hpp"

namespace kestrel {

namespace {

// Writes the contents from the start of the file, cuts what an older,
// longer text left after them, and forces it all to disk.
bool WriteFromStart(int fd, std::span<const std::string_view> pieces) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    off_t size = 0;
    for (const std::string_view piece : pieces) {
        if (!WriteAll(fd, piece)) return false;
        size += static_cast<off_t>(piece.size());
    }
    return ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

} // namespace

SafeWriteResult RewriteInPlace(const std::string& target, const struct stat& old,
                               std::span<const std::string_view> pieces, const std::string& backupName) {
    const auto oldBytes = ReadSameFile(target, old);
    if (!oldBytes) return SafeWriteResult::CreateFailed;
    std::string safetyCopy = CopyBeside(target, old, *oldBytes);
    if (safetyCopy.empty()) return SafeWriteResult::CreateFailed;
    // Asked for a backup, the safety copy becomes it before the file is touched.
    if (!backupName.empty() && ::rename(safetyCopy.c_str(), backupName.c_str()) == 0) {
        safetyCopy.clear();
        SyncDirectoryOf(backupName);
    }
    const auto dropSafetyCopy = [&safetyCopy] {
        if (!safetyCopy.empty()) ::unlink(safetyCopy.c_str());
    };

    FileDescriptor fd{::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat now {};
    if (!fd.valid() || ::fstat(fd.get(), &now) != 0 || !IsSameFile(now, old)) {
        dropSafetyCopy();
        return SafeWriteResult::CreateFailed;
    }
    if (WriteFromStart(fd.get(), pieces) && fd.Close()) {
        dropSafetyCopy();
        return SafeWriteResult::Written;
    }
    const std::string_view oldContents[] = {*oldBytes};
    // Should even that fail, the safety copy stays: it is the only whole
    // copy of the old contents left.
    if (fd.valid() && WriteFromStart(fd.get(), oldContents)) dropSafetyCopy();
    return SafeWriteResult::WriteFailed;
}

} // namespace kestrel
