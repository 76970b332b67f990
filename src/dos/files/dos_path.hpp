#pragma once
// DOS path names taken apart: drive, backslashes (or slashes), "." and "..",
// reduced to a list of components below the root of drive C:.

#include <string>
#include <string_view>
#include <vector>

#include "dos/services/dos_error.hpp"

namespace kestrel::dos {

using DosPathComponents = std::vector<std::string>;

// The longest path a program may pass (without its NUL).
inline constexpr std::size_t kMaxDosPath = 127;
// The longest directory DOS keeps: without the drive and the leading
// backslash, as function 47h returns it in 64 bytes with its NUL.
inline constexpr std::size_t kMaxDosDirectory = 63;

// The components of `path` relative to the root, given the current directory,
// each name cut to 8.3 as DOS cuts it ("LONGFILENAME.TEXT" is LONGFILE.TEX).
// Errors: InvalidDrive for a drive other than C:, PathNotFound for ".." above
// the root, an empty name inside the path, a character DOS does not allow, a
// name with two dots, a path longer than kMaxDosPath, or directories longer
// than kMaxDosDirectory.
DosResult<DosPathComponents> NormalizeDosPath(std::string_view path, const DosPathComponents& currentDirectory);

// Whether components name a directory DOS can keep (kMaxDosDirectory).
bool FitsDosDirectory(const DosPathComponents& components, std::size_t count);

// A name cut to eight characters and an extension of three; PathNotFound for
// a name that is empty before its dot or has more than one dot.
DosResult<std::string> CutToEightThree(std::string_view name);

// True for a character DOS accepts in a file name (wildcards excluded).
bool IsDosNameCharacter(unsigned char ch);

// True when the last component holds * or ?.
bool HasWildcards(std::string_view name);

// ASCII upper case, the only case DOS folds.
std::string DosUpper(std::string_view text);
char DosUpper(char ch);

// "CON", "NUL", "PRN", "AUX", "CLOCK$", "COM1".."COM4", "LPT1".."LPT3":
// names that mean a device in any directory, whatever their extension.
bool IsDeviceName(std::string_view name, std::string_view device);
bool IsAnyDeviceName(std::string_view name);

} // namespace kestrel::dos
