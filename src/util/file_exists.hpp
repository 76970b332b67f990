#pragma once

#include <string>

namespace kestrel {

// True when the path is not empty and names something that can be opened for
// reading and is not a directory. It is opened and closed again at once;
// any error means false.
bool FileExists(const std::string& path);

} // namespace kestrel
