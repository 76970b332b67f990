/*
 * Creates and takes the exclusive flock on a recovery instance's lock file. CreateNew makes a file
 * with a fresh name, and TryTake opens or makes the file of a given id. Both accept a lock only
 * when LockIfStillNamed confirms that the name still leads to the locked file. RemoveAndRelease
 * unlinks the file before closing it, so a process waiting on that file finds its name gone.
 */
#include "editor/recovery/instance_lock.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/recovery/recovery_names.hpp"

namespace kestrel {

namespace {

constexpr int kCreateAttempts = 8;

// Locked, and the name still leads to the locked file.
bool LockIfStillNamed(const FileDescriptor& fd, const std::string& path) {
    // Non-blocking, so a lock held elsewhere fails at once. Comparing device and inode afterwards
    // catches a file that was unlinked, or replaced by another, after it was opened.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
    struct stat held {};
    struct stat named {};
    return ::fstat(fd.get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

std::optional<InstanceLock> InstanceLock::CreateNew(const std::string& directory) {
    const std::size_t suffix = kRecoveryLockExtension.size();
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string path = directory + "XXXXXX" + std::string{kRecoveryLockExtension};
        // mkostemps fills the six X with a name of its own and leaves the lock extension after
        // them untouched, as the suffix length tells it.
        FileDescriptor fd{::mkostemps(path.data(), static_cast<int>(suffix), O_CLOEXEC | O_NOFOLLOW)};
        if (!fd.valid()) return std::nullopt;
        // Someone sweeping stale locks may have taken and removed it in between.
        if (!LockIfStillNamed(fd, path)) continue;
        // The instance id is just the six characters that replaced XXXXXX.
        std::string instance = path.substr(directory.size(), path.size() - directory.size() - suffix);
        return InstanceLock{std::move(fd), std::move(instance), std::move(path)};
    }
    return std::nullopt;
}

std::optional<InstanceLock> InstanceLock::TryTake(const std::string& directory, const std::string& instance) {
    // Checked first, so that an id of letters and digits alone cannot carry a "/" out of the
    // directory.
    if (!IsRecoveryInstanceId(instance)) return std::nullopt;
    std::string path = directory + RecoveryLockName(instance);
    FileDescriptor fd{::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600)};
    if (!fd.valid()) return std::nullopt;
    struct stat status {};
    // Anything but a regular file of that name is refused.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    if (!LockIfStillNamed(fd, path)) return std::nullopt;
    return InstanceLock{std::move(fd), instance, std::move(path)};
}

void InstanceLock::RemoveAndRelease() {
    if (!fd_.valid()) return;
    ::unlink(path_.c_str());
    fd_.Close();
}

} // namespace kestrel
