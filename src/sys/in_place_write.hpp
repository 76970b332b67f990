#pragma once
// Rewriting a file in its own place, for a file with more than one hard
// link: a rename would give only one of its names the new contents.

#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "sys/safe_file_write.hpp"

namespace kestrel {

// Copies the old contents beside the file first: to backupName when given
// (the copy then stays), else to a copy that goes once the new contents are
// on disk. A write that fails part way puts the old contents back. `old`
// describes the file as it was checked; a different file there is refused.
SafeWriteResult RewriteInPlace(const std::string& target, const struct stat& old,
                               std::span<const std::string_view> pieces, const std::string& backupName);

} // namespace kestrel
