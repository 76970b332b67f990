#pragma once
// What the option dialogs share: their OK, Cancel and Help buttons and their
// input lines with histories.

#include <cstdint>
#include <string>
#include <string_view>

#include "tv/controls/input_line.hpp"
#include "tv/views/group.hpp"

namespace kestrel {

// Inserts "O~K~" (cmOK, default), "~C~ancel" and "~H~elp" at the three
// rectangles, with the OK and Cancel buttons' own help contexts and the
// dialog's context on the Help button.
void InsertOptionButtons(tv::TGroup& dialog, const tv::TRect& ok, const tv::TRect& cancel, const tv::TRect& help,
                         uint16_t dialogHelpCtx);

// One input line with its history and its label, in that order of
// insertion, the history list loaded from the settings between the history
// and the label. Answers the input line.
struct HistoryFieldLayout {
    tv::TRect input;
    int maxLength;
    uint16_t helpCtx;
    tv::TRect history;
    uint8_t historyId;
    tv::TRect label;
    std::string_view labelText;
};
tv::TInputLine* InsertHistoryField(tv::TGroup& dialog, const std::string& iniPath, const HistoryFieldLayout& field);

} // namespace kestrel
