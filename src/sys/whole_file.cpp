/*
 * Reads a regular file into a string, whole or up to a byte limit. stat sorts the name into
 * missing, unusable or a regular file; the file is then opened without blocking and checked again
 * through its descriptor, since the name may have changed in between. ReadUpTo reads in 16 KiB
 * chunks and retries reads cut short by a signal. A failed read or close discards all bytes read
 * so far.
 */
#include "sys/whole_file.hpp"

#include "sys/file_descriptor.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

// A missing path, or one whose component is not a directory, names nothing and so is Missing;
// other errors, such as a denied permission, are Failed.
bool NamesNothing(int error) { return error == ENOENT || error == ENOTDIR; }

// Appends up to limit bytes, fewer only at the end of the file.
bool ReadUpTo(int fd, std::string& bytes, std::size_t limit) {
    std::array<char, 16 * 1024> chunk{};
    while (bytes.size() < limit) {
        // Each read asks for at most the room left, so bytes never exceeds limit: with a limit of
        // 20000 the reads ask for 16384 and then 3616.
        const ssize_t count = ::read(fd, chunk.data(), std::min(chunk.size(), limit - bytes.size()));
        if (count == 0) return true;
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

// With max_size as the limit, the loop can only stop at end of file or on an error.
FileReadResult ReadWholeFile(const std::string& path) { return ReadFileStart(path, std::string().max_size()); }

FileReadResult ReadFileStart(const std::string& path, std::size_t limit) {
    if (path.empty()) return {FileReadStatus::Missing, {}};
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {NamesNothing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed, {}};
    if (!S_ISREG(status.st_mode)) return {FileReadStatus::Failed, {}};

    // O_NONBLOCK keeps open from waiting for a writer if a pipe replaced the file after stat.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd.valid()) return {NamesNothing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed, {}};
    // The name may have been replaced between the two looks.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {FileReadStatus::Failed, {}};

    FileReadResult result{FileReadStatus::Read, {}};
    // A close that fails also counts as Failed, dropping the bytes already read.
    if (!ReadUpTo(fd.get(), result.bytes, limit) || !fd.Close()) return {FileReadStatus::Failed, {}};
    return result;
}

} // namespace kestrel
