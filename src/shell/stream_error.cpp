/*
 * Turns a stream status into a message, with the read and get statuses sharing one text and the
 * write and put statuses another, and shows it in an error box with an OK button.
 */
#include "shell/stream_error.hpp"

#include "tv/dialogs/message_box.hpp"
#include "tv/resources/stream_status.hpp"

namespace kestrel {

std::string StreamErrorMessage(int status) {
    switch (status) {
    case tv::stError: return "Error accessing file.";
    case tv::stInitError: return "Unable to initialise file.";
    case tv::stReadError:
    case tv::stGetError: return "Error reading from file.";
    case tv::stWriteError:
    case tv::stPutError: return "Error writing to file.";
    default: return "Unknown file access error";
    }
}

void ReportStreamError(int status) {
    tv::MessageBox("\x03" + StreamErrorMessage(status), tv::mfError | tv::mfOKButton);
}

} // namespace kestrel
