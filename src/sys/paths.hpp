#pragma once
// The parts of a POSIX path. The extension is the part of the last path
// component from its last dot; names are never cut or case-folded.

#include <string>
#include <string_view>

namespace kestrel {

// Everything up to and including the last "/", or empty when there is none.
std::string_view DirectoryPart(std::string_view path);

// The last path component: everything after the last "/".
std::string_view NamePart(std::string_view path);

// The last path component without its extension.
std::string_view BaseNamePart(std::string_view path);

// The last path component's extension, dot included, or empty when it has no dot.
std::string_view ExtensionPart(std::string_view path);

// The path with its extension replaced by (or, when it has none, extended by)
// the given one, which includes its dot.
std::string ChangeExtension(std::string_view path, std::string_view extension);

} // namespace kestrel
