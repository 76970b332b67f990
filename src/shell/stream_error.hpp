#pragma once
// Reporting a failed stream (the resource file) to the user.

#include <string>

namespace kestrel {

// The message for a stream status.
std::string StreamErrorMessage(int status);

} // namespace kestrel
