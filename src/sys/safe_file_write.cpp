/*
 * Writes a file by first judging the target and then either rewriting it in place or building a
 * complete replacement beside it and renaming it over. WriteFileSafely resolves links when asked,
 * lstats the target, refuses anything neither a regular file nor a link and anything read-only,
 * and picks a backup name. A regular file with other hard links under WriteThrough goes to
 * RewriteInPlace; everything else goes to ReplaceThroughTemporary. That path copies mode and,
 * where allowed, owner, writes and syncs, renames over the target, then syncs the directory.
 */
#include "sys/safe_file_write.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/file_descriptor.hpp"
#include "sys/in_place_write.hpp"
#include "sys/link_target.hpp"
#include "sys/old_contents.hpp"
#include "sys/paths.hpp"
#include "sys/unique_file.hpp"

namespace kestrel {

namespace {

bool IsReadOnly(const std::string& path, const struct stat& status) {
    // Either check is enough to refuse: clear write bits stop even the superuser, whom access
    // alone would let through.
    return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool DirectoryIsReadOnly(const std::string& path) {
    const auto part = DirectoryPart(path);
    const std::string directory = part.empty() ? std::string{"."} : std::string{part};
    struct stat status {};
    return ::stat(directory.c_str(), &status) == 0 && IsReadOnly(directory, status);
}

mode_t NewFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and put straight back; with mask
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WritePieces(int fd, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        if (!WriteAll(fd, piece)) return false;
    }
    return true;
}

// `old` is the regular file being replaced, or null for a new name (or a
// link that is replaced itself).
SafeWriteResult ReplaceThroughTemporary(const std::string& target, const struct stat* old,
                                        std::span<const std::string_view> pieces, const std::string& backupName) {
    UniqueFile temporary = CreateUniqueFileBeside(target, "");
    if (!temporary.fd.valid()) return SafeWriteResult::CreateFailed;
    const int fd = temporary.fd.get();
    // A replaced file keeps its permission and special bits (07777); a new name gets the
    // umask-reduced default.
    bool written = ::fchmod(fd, old != nullptr ? (old->st_mode & 07777) : NewFileMode()) == 0;
    if (old != nullptr) {
        // Keeping the owner is best effort: only a privileged user may give files away.
        [[maybe_unused]] const int owned = ::fchown(fd, old->st_uid, old->st_gid);
    }
    written = written && WritePieces(fd, pieces) && ::fsync(fd) == 0;
    // Close runs even after an earlier failure, so the descriptor is always released, and a failed
    // close also counts as a failed write.
    written = temporary.fd.Close() && written;
    if (!written) {
        ::unlink(temporary.name.c_str());
        return SafeWriteResult::WriteFailed;
    }

    // The old file is set aside before the rename; if the rename fails that copy is deleted, and
    // if moving it to backupName fails it is simply dropped.
    const std::string kept = old != nullptr && !backupName.empty() ? KeepOldFileBeside(target, *old) : std::string{};
    if (::rename(temporary.name.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.name.c_str());
        if (!kept.empty()) ::unlink(kept.c_str());
        return SafeWriteResult::CreateFailed;
    }
    if (!kept.empty() && ::rename(kept.c_str(), backupName.c_str()) != 0) ::unlink(kept.c_str());
    SyncDirectoryOf(target);
    return SafeWriteResult::Written;
}

} // namespace

SafeWriteResult WriteFileSafely(const std::string& path, std::span<const std::string_view> pieces,
                                const SafeWriteOptions& options) {
    if (path.empty()) return SafeWriteResult::CreateFailed;
    std::string target = path;
    if (options.links == LinkHandling::WriteThrough) {
        const auto followed = FollowLinks(path);
        if (!followed) return SafeWriteResult::CreateFailed;
        target = *followed;
    }

    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // Any lstat error other than a missing name leaves the target unjudged, so nothing is written.
    if (!exists && errno != ENOENT) return SafeWriteResult::CreateFailed;
    const bool regular = exists && S_ISREG(old.st_mode);
    if (exists && !regular && !S_ISLNK(old.st_mode)) return SafeWriteResult::CreateFailed;
    if ((regular && IsReadOnly(target, old)) || DirectoryIsReadOnly(target)) return SafeWriteResult::CreateFailed;

    std::string backupName;
    if (regular && !options.backupExtension.empty()) {
        backupName = ChangeExtension(target, options.backupExtension);
        // A target that already carries the backup extension would be its own backup, so none is
        // kept.
        if (backupName == target) backupName.clear();
    }
    if (regular && options.links == LinkHandling::WriteThrough && old.st_nlink > 1)
        return RewriteInPlace(target, old, pieces, backupName);
    return ReplaceThroughTemporary(target, regular ? &old : nullptr, pieces, backupName);
}

SafeWriteResult WriteFileSafely(const std::string& path, std::string_view contents, const SafeWriteOptions& options) {
    const std::string_view pieces[] = {contents};
    return WriteFileSafely(path, pieces, options);
}

} // namespace kestrel
