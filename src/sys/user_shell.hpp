#pragma once
// The user's own command shell, which the DOS shell command runs.

#include <string>

namespace kestrel {

// $SHELL, or /bin/sh when it is unset or empty.
std::string UserShell();

} // namespace kestrel
