/*
 * Reads the size and modification time from stat; stat follows a link, and an empty path answers
 * none without calling it.
 */
#include "sys/file_stamp.hpp"

#include <sys/stat.h>

namespace kestrel {

FileStamp StampOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return std::nullopt;
    return StampOf(status);
}

} // namespace kestrel
