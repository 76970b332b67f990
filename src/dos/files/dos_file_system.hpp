#pragma once
// Drive C: as the program sees it: rooted at a host directory (the one that
// holds the program), with DOS path names mapped onto the host tree. Letter
// case is ignored on lookup; no path, ".." or symbolic link can reach
// anything outside the root.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/files/dos_path.hpp"
#include "dos/services/dos_error.hpp"

namespace kestrel::dos {

struct DosLocation {
    std::filesystem::path hostPath; // empty for a device
    std::string device;             // "CON", "NUL", ... or empty
    bool exists = false;
    bool isDirectory = false;
    std::string name;            // the last component as the program wrote it, cut to 8.3
    bool fitsAsDirectory = true; // short enough to be made a directory
};

class DosFileSystem {
public:
    // `root` must name an existing directory.
    explicit DosFileSystem(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return root_; }

    // The current directory without drive or leading backslash ("" at the root).
    std::string CurrentDirectory() const;
    DosError ChangeDirectory(std::string_view dosPath);

    // Maps a path whose directories exist; the last component may be missing.
    DosResult<DosLocation> Locate(std::string_view dosPath) const;

    // Whether a host path lies inside the root once links are resolved.
    bool Contains(const std::filesystem::path& hostPath) const;

    // The path to open for a location: links resolved (they were checked to
    // stay inside the root), so that the open itself need not follow any.
    static std::filesystem::path ResolvedPath(const DosLocation& location);

    // The host name in `directory` that DOS would take for `name`, if any.
    static std::optional<std::string> FindEntry(const std::filesystem::path& directory, std::string_view name);

private:
    DosResult<std::filesystem::path> HostDirectory(const DosPathComponents& components) const;

    std::filesystem::path root_;
    DosPathComponents current_; // host spellings of the current directory's components
};

} // namespace kestrel::dos
