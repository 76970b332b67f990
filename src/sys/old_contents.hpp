#pragma once
// The contents a file had before it is rewritten, kept as a file of their
// own beside it: the ".BAK" copy, or the safety copy of a rewrite in place.

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace kestrel {

// Whether two looks at a name saw the same file.
bool IsSameFile(const struct stat& a, const struct stat& b);

// The bytes of the regular file at path, provided it is still the file
// that `expected` describes. Never waits on a pipe put there meanwhile.
std::optional<std::string> ReadSameFile(const std::string& path, const struct stat& expected);

// A new file beside target (see CreateUniqueFileBeside, tag ".BAK") holding
// the bytes, with the old file's permission bits, forced to disk. Its name,
// or empty when that failed (nothing is left behind then).
std::string CopyBeside(const std::string& target, const struct stat& old, std::string_view bytes);

// The same, for a file that is about to be replaced by a rename: a second
// hard link to the old file is enough, and costs nothing; a copy where the
// file system has no hard links.
std::string KeepOldFileBeside(const std::string& target, const struct stat& old);

} // namespace kestrel
