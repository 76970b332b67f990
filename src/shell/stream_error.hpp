#pragma once
// Reporting a failed stream (the resource file) to the user.

#include <string>

namespace kestrel {

// The message for a stream status.
std::string StreamErrorMessage(int status);

// Tells the user of a failed stream in an error box; the caller then resets
// the stream's status so that it can be used again.
void ReportStreamError(int status);

} // namespace kestrel
