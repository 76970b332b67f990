#pragma once
// Telling the user why a child program could not be started.

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

// The message for a spawn result and the kit's own code (used for -1),
// or nothing for codes that are not reported.
std::optional<std::string> SpawnErrorText(std::int16_t code, std::int16_t kitCode);

// Shows that message, if any, in a centred error box with an OK button.
void ReportSpawnError(std::int16_t code, std::int16_t kitCode);

} // namespace kestrel
