#pragma once
// Running a child program from inside the user interface: the screen is
// handed back to the terminal, cleared, the child runs on it, a message and a key
// wait may follow, and the screen comes back redrawn. Start failures are
// reported once the screen is back. A DOS program whose DOS machine is
// missing is not started at all: the screen stays, no key is waited for,
// and a message box names the missing file.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

inline constexpr const char* kPressAnyKeyMessage = "Press any key to continue...";

// Answers the child's exit word as DOS reports it: how it ended in the high
// byte, its exit code in the low byte (0 when it could not be started).
// arguments take the place of DOS's command tail, one word each, untouched.
std::uint16_t SpawnProgram(const std::string& programPath, const std::vector<std::string>& arguments, bool waitForKey,
                           const std::string& waitMessage);

} // namespace kestrel
