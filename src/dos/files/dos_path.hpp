#pragma once
// DOS path names taken apart: drive, backslashes (or slashes), "." and "..",
// reduced to a list of components below the root of drive C:.

#include <string>
#include <string_view>
#include <vector>

#include "dos/services/dos_error.hpp"

namespace kestrel::dos {

using DosPathComponents = std::vector<std::string>;

// The components of `path` relative to the root, given the current directory.
// Errors: InvalidDrive for a drive other than C:, PathNotFound for ".." above
// the root, an empty name inside the path, or a character DOS does not allow.
DosResult<DosPathComponents> NormalizeDosPath(std::string_view path, const DosPathComponents& currentDirectory);

// True for a character DOS accepts in a file name (wildcards excluded).
bool IsDosNameCharacter(unsigned char ch);

// True when the last component holds * or ?.
bool HasWildcards(std::string_view name);

// ASCII upper case, the only case DOS folds.
std::string DosUpper(std::string_view text);

// "CON", "NUL", "PRN", "AUX", "CLOCK$", "COM1".."COM4", "LPT1".."LPT3":
// names that mean a device in any directory, whatever their extension.
bool IsDeviceName(std::string_view name, std::string_view device);
bool IsAnyDeviceName(std::string_view name);

} // namespace kestrel::dos
