/*
 * Keeps the name line in step with the file list. While the line isn't selected, each
 * cmFileFocused broadcast replaces its text with the focused entry.
 */
#include "tv/dialogs/file_input_line.hpp"

#include "tv/dialogs/dialog_commands.hpp"
#include "tv/dialogs/search_rec.hpp"

namespace tv {

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen, const std::string& wildCard)
    : TPathInputLine(bounds, maxLen), wildCard_(wildCard) {
    EventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TPathInputLine::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused && !(State & sfSelected)) {
        const auto* rec = static_cast<const TSearchRec*>(event.message.infoPtr);
        if (rec == nullptr) return;
        SetPath(rec->Directory ? rec->Name + "/" + wildCard_ : rec->Name);
    }
}

} // namespace tv
