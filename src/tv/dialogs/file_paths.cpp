/*
 * Path helpers for the file dialogs. ExpandPath turns typed text into an absolute path by plain
 * string work, and the split helpers cut a path at its last slash. Only CurrentDirectory, the
 * Is... checks and ValidFileName touch the file system.
 */
#include "tv/dialogs/file_paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tv/dialogs/wildcard.hpp"

namespace tv {

namespace fs = std::filesystem;

std::string CurrentDirectory() {
    std::error_code ec;
    std::string dir = fs::current_path(ec).string();
    // Falls back to the root when the current directory cannot be read.
    if (ec || dir.empty()) return "/";
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string ExpandPath(std::string_view path, std::string_view base) {
    std::string full;
    if (path.starts_with("~/") || path == "~") {
        const char* home = std::getenv("HOME");
        // With HOME unset, "~/x" becomes "/x" and "~" becomes "/".
        full = std::string(home != nullptr ? home : "") + "/" + std::string(path.substr(path.size() > 1 ? 2 : 1));
    } else if (path.starts_with("/")) {
        full = path;
    } else {
        full = std::string(base) + std::string(path);
    }
    const bool trailingSlash = !full.empty() && full.back() == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    // The condition uses <=, so the last component, after the final slash, is handled too.
    while (start <= full.size()) {
        const size_t end = std::min(full.find('/', start), full.size());
        const std::string part = full.substr(start, end - start);
        // A ".." at the root is dropped, so "/.." stays "/".
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    // Example: "a/../b/." on base "/x/" gives "/x/b/". An empty result becomes "/".
    if (result.empty() || trailingSlash || path.ends_with("/.") || path.ends_with("/..") || path == "." || path == "..")
        result += "/";
    return result;
}

std::string_view DirectoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    // With no slash the directory is empty, and NameOf then answers the whole path.
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ExtensionOf(std::string_view path) {
    const std::string_view name = NameOf(path);
    const size_t dot = name.rfind('.');
    // Example: "/d/a.tar.gz" gives ".gz". A dot in a directory name is not considered.
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool ValidFileName(const std::string& path) {
    const std::string_view name = NameOf(path);
    return !name.empty() && !IsWild(name) && IsDirectory(std::string(DirectoryOf(path)));
}

} // namespace tv
