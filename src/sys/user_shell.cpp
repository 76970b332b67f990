/*
 * Picks the command to run as the user's shell from the environment, with a fixed fallback.
 */
#include "sys/user_shell.hpp"

#include <cstdlib>

namespace kestrel {

std::string UserShell() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && *shell != '\0' ? std::string{shell} : std::string{"/bin/sh"};
}

} // namespace kestrel
