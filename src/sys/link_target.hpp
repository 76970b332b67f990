#pragma once
// Where the data of a name that may be a symbolic link lives, so that a
// file the user linked on purpose is written at the link's target and the
// link stays a link.

#include <optional>
#include <string>

namespace kestrel {

// Follows a chain of symbolic links to its last name, which need not exist
// yet (a dangling link names the file it will create). A name that is no
// link comes back unchanged; a chain that loops or is too long gives none.
std::optional<std::string> FollowLinks(const std::string& path);

} // namespace kestrel
