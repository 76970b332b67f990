/*
 * Maps spawn result codes to user messages and shows each message in an error box. The kit failure
 * and the listed DOS errors each get a message; any other code gives none, so no box appears.
 */
#include "run/spawn_error.hpp"

#include "sys/spawn_kit.hpp"
#include "tv/dialogs/message_box.hpp"
#include "util/number_text.hpp"

namespace kestrel {

std::optional<std::string> SpawnErrorText(std::int16_t code, std::int16_t kitCode) {
    switch (code) {
    // Only this case uses kitCode, appending it as a number, for example "Unknown SPAWNO error
    // code 5".
    case kSpawnKitFailure: return "Unknown SPAWNO error code " + IntToStr(kitCode);
    case kDosFileNotFound: return "File not found.";
    case kDosPathNotFound: return "Path not found.";
    case kDosAccessDenied: return "Access denied.";
    case kDosInvalidHandle: return "Invalid handle.";
    case kDosInsufficientMemory: return "Insufficient memory.";
    case kDosInvalidEnvironment: return "Invalid environment.";
    case kDosInvalidFormat: return "Invalid format.";
    case kDosTooManyOpenFiles: return "Insufficient file handles.";
    default: return std::nullopt;
    }
}

void ReportSpawnError(std::int16_t code, std::int16_t kitCode) {
    // The leading \x03 centres the line in the box; nothing is shown when there is no text.
    if (const auto text = SpawnErrorText(code, kitCode)) tv::MessageBox("\x03" + *text, tv::mfError | tv::mfOKButton);
}

} // namespace kestrel
