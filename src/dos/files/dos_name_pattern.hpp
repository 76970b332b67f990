#pragma once
// File names as DOS directory searches see them: eight characters of name
// and three of extension, upper case, matched against patterns with * and ?.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel::dos {

// The upper-case 8.3 form of a host name, or nothing when the name cannot be
// shown to a DOS program (too long, several dots, characters DOS rejects).
std::optional<std::string> DosShortName(std::string_view hostName);

// Whether an 8.3 name matches a search pattern the way DOS matches them: each
// half is padded to its width, * fills the rest of its half with ?, and ?
// matches any character, a blank included. So "*.*" matches everything and
// "*" only names without an extension.
bool MatchesDosPattern(std::string_view pattern, std::string_view shortName);

} // namespace kestrel::dos
