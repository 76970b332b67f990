#pragma once
// Paths as the file dialogs handle them: POSIX paths, never cut and never
// changed in letter case.

#include <string>
#include <string_view>

namespace tv {

// The longest path the file dialogs' input lines take.
inline constexpr int kMaxPathLength = 4095;

// The current directory, ending in "/".
std::string CurrentDirectory();
// Makes a path absolute (relative to base, a directory ending in "/") and
// resolves "." and ".." and doubled slashes without touching the disk; a
// leading "~/" is the home directory. A trailing "/" is kept.
std::string ExpandPath(std::string_view path, std::string_view base);
// Everything up to and including the last "/".
std::string_view DirectoryOf(std::string_view path);
// The last path component.
std::string_view NameOf(std::string_view path);
// The last component's extension, dot included, or empty.
std::string_view ExtensionOf(std::string_view path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
// True when the directory part of the path is an existing directory and
// the name is not empty and has no wildcard.
bool ValidFileName(const std::string& path);

} // namespace tv
