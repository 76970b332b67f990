/*
 * Maps DOS paths on drive C: to host paths under a fixed root and keeps the current directory.
 * NormalizeDosPath first reduces a DOS path to components. HostDirectory then walks them from the
 * root, finding each one case-insensitively with FindEntry and requiring it to be a directory, and
 * Contains rejects any result whose links lead outside the root. Locate adds the last component,
 * which may be missing, a device or a pattern, and ChangeDirectory stores the host spellings it
 * found as current_.
 */
#include "dos/files/dos_file_system.hpp"

#include <algorithm>

namespace kestrel::dos {

namespace fs = std::filesystem;

DosFileSystem::DosFileSystem(const fs::path& root) {
    std::error_code error;
    root_ = fs::canonical(root, error);
    // A root that cannot be resolved, for example one that does not exist, is still made absolute
    // and normalized.
    if (error) {
        root_ = fs::absolute(root, error).lexically_normal();
    }
}

std::string DosFileSystem::CurrentDirectory() const {
    std::string text;
    for (const std::string& component : current_) {
        if (!text.empty()) {
            text += '\\';
        }
        // Components keep their host spelling and are shown in upper case: {"Games", "doom"} gives
        // "GAMES\DOOM".
        text += DosUpper(component);
    }
    return text;
}

bool DosFileSystem::Contains(const fs::path& hostPath) const {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(hostPath, error);
    if (error) {
        return false;
    }
    // Paths compare component by component, so a root /srv/c does not contain /srv/c2, even though
    // one string begins with the other.
    auto [rootEnd, pathIt] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    return rootEnd == root_.end();
}

fs::path DosFileSystem::ResolvedPath(const DosLocation& location) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(location.hostPath, error);
    return error ? location.hostPath : resolved;
}

std::optional<std::string> DosFileSystem::FindEntry(const fs::path& directory, std::string_view name) {
    std::error_code error;
    // An exact name wins without a scan; symlink_status counts a dangling link as present.
    if (fs::symlink_status(directory / std::string(name), error).type() != fs::file_type::not_found && !error) {
        return std::string(name);
    }
    const std::string wanted = DosUpper(name);
    std::optional<std::string> found;
    // Incremented with an error code: a directory that changes meanwhile ends
    // the listing instead of throwing.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        // When several host names differ only in case, the smallest in byte order is taken, so the
        // choice does not depend on listing order: "ReadMe.txt" wins over "readme.TXT".
        if (DosUpper(candidate) == wanted && (!found || candidate < *found)) {
            found = candidate;
        }
    }
    return found;
}

DosResult<fs::path> DosFileSystem::HostDirectory(const DosPathComponents& components) const {
    fs::path directory = root_;
    for (const std::string& component : components) {
        const auto entry = FindEntry(directory, component);
        if (!entry) {
            return DosError::PathNotFound;
        }
        directory /= *entry;
        std::error_code error;
        // is_directory follows links, so a link to a directory can be walked through; Contains
        // then checks where it led.
        if (!fs::is_directory(directory, error)) {
            return DosError::PathNotFound;
        }
    }
    if (!Contains(directory)) {
        return DosError::PathNotFound;
    }
    return directory;
}

DosError DosFileSystem::ChangeDirectory(std::string_view dosPath) {
    auto components = NormalizeDosPath(dosPath, current_);
    if (!components.Ok()) {
        return components.Error() == DosError::InvalidDrive ? DosError::PathNotFound : components.Error();
    }
    if (!components.Value().empty() && HasWildcards(components.Value().back())) {
        return DosError::PathNotFound;
    }
    // NormalizeDosPath measures only the parent directories, but a current directory must fit with
    // its last component as well.
    if (!FitsDosDirectory(components.Value(), components.Value().size())) {
        return DosError::PathNotFound;
    }
    const auto directory = HostDirectory(components.Value());
    if (!directory.Ok()) {
        return directory.Error();
    }
    // Keep the host spellings so that the path stays valid.
    DosPathComponents spelled;
    // Skips as many components as the root has, leaving the host names below it as they were
    // found.
    for (auto it = std::next(directory.Value().begin(), std::distance(root_.begin(), root_.end()));
         it != directory.Value().end(); ++it) {
        spelled.push_back(it->string());
    }
    current_ = std::move(spelled);
    return DosError::None;
}

DosResult<DosLocation> DosFileSystem::Locate(std::string_view dosPath) const {
    auto components = NormalizeDosPath(dosPath, current_);
    if (!components.Ok()) {
        return components.Error();
    }
    DosPathComponents& parts = components.Value();
    DosLocation location;
    if (parts.empty()) {
        location.hostPath = root_;
        location.exists = true;
        location.isDirectory = true;
        return location;
    }
    location.name = parts.back();
    location.fitsAsDirectory = FitsDosDirectory(parts, parts.size());
    // A device name counts in any directory and with any extension: "sub\con.txt" gives device
    // "CON".
    if (IsAnyDeviceName(location.name)) {
        location.device = DosUpper(location.name.substr(0, location.name.find('.')));
        location.exists = true;
        return location;
    }
    parts.pop_back();
    const auto directory = HostDirectory(parts);
    if (!directory.Ok()) {
        return directory.Error();
    }
    // A pattern is not looked up, so hostPath ends in the pattern as written and exists stays
    // false.
    const auto entry = HasWildcards(location.name) ? std::nullopt : FindEntry(directory.Value(), location.name);
    // A missing entry keeps the name as the program wrote it, cut to 8.3, with exists false.
    location.hostPath = directory.Value() / (entry ? *entry : location.name);
    if (entry) {
        if (!Contains(location.hostPath)) {
            return DosError::AccessDenied; // a link that points outside drive C:
        }
        std::error_code error;
        const fs::file_status status = fs::status(location.hostPath, error);
        location.exists = !error && status.type() != fs::file_type::not_found;
        location.isDirectory = location.exists && status.type() == fs::file_type::directory;
        if (!location.exists) {
            return DosError::AccessDenied; // a dangling link: creating through it could escape
        }
    }
    return location;
}

} // namespace kestrel::dos
