#include "sys/whole_file.hpp"

#include "sys/file_descriptor.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kestrel {

namespace {

bool NamesNothing(int error) { return error == ENOENT || error == ENOTDIR; }

} // namespace

FileReadResult ReadWholeFile(const std::string& path) {
    if (path.empty()) return {FileReadStatus::Missing, {}};
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {NamesNothing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed, {}};
    if (!S_ISREG(status.st_mode)) return {FileReadStatus::Failed, {}};

    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd.valid()) return {NamesNothing(errno) ? FileReadStatus::Missing : FileReadStatus::Failed, {}};
    // The name may have been replaced between the two looks.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {FileReadStatus::Failed, {}};

    FileReadResult result{FileReadStatus::Read, {}};
    if (!ReadAll(fd.get(), result.bytes) || !fd.Close()) return {FileReadStatus::Failed, {}};
    return result;
}

} // namespace kestrel
