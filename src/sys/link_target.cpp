#include "sys/link_target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "sys/paths.hpp"

namespace kestrel {

namespace {

// As many links in a row as the kernel follows itself.
constexpr int kMostLinks = 40;

std::optional<std::string> ReadLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

} // namespace

std::optional<std::string> FollowLinks(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        const auto target = ReadLink(current);
        if (!target || target->empty()) return std::nullopt;
        // A relative target is read from the link's own directory.
        current = target->front() == '/' ? *target : std::string{DirectoryPart(current)} + *target;
    }
    return std::nullopt;
}

} // namespace kestrel
