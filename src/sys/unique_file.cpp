#include "sys/unique_file.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "sys/paths.hpp"

namespace kestrel {

UniqueFile CreateUniqueFileBeside(const std::string& beside, std::string_view tag) {
    UniqueFile file;
    file.name = std::string{DirectoryPart(beside)} + "." + std::string{NamePart(beside)} + std::string{tag} + ".XXXXXX";
    // mkostemp opens with O_CREAT | O_EXCL and tries other random names while
    // one is taken; O_NOFOLLOW says the same of links once more.
    file.fd = FileDescriptor{::mkostemp(file.name.data(), O_CLOEXEC | O_NOFOLLOW)};
    if (!file.fd.valid()) file.name.clear();
    return file;
}

void SyncDirectoryOf(const std::string& path) {
    const auto directory = DirectoryPart(path);
    const std::string name = directory.empty() ? std::string{"."} : std::string{directory};
    FileDescriptor fd{::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.valid()) (void)::fsync(fd.get());
}

} // namespace kestrel
