/*
 * Wraps the help stream in a reader and shows the shared open-failure message.
 */
#include "help/help_file_open.hpp"

#include "help/help_stream.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/resources/stream_status.hpp"

namespace kestrel {

std::unique_ptr<THelpFileReader> OpenHelpFile(const std::string& path) {
    auto reader = std::make_unique<THelpFileReader>(OpenHelpStream(path));
    // A stream that failed to open or to read gives null, so callers only check the pointer.
    if (reader->Status() != tv::stOk) return nullptr;
    return reader;
}

void ShowHelpFileError() {
    tv::MessageBox("\x03"
                   "Could not open help file.",
                   tv::mfError | tv::mfOKButton);
}

} // namespace kestrel
