#pragma once
// Pieces the program's dialogs are built from: an input line with its label
// and history button, and the OK, Cancel and Help buttons with their help
// contexts. The OK button's title differs between dialogs ("O~K~" or
// "~O~K"), so it is given.

#include <cstdint>
#include <string>

#include "tv/controls/input_line.hpp"
#include "tv/views/group.hpp"

namespace kestrel {

struct InputLineParts {
    tv::TRect input;
    int maxLen;
    uint16_t helpCtx;
    tv::TRect label; // empty: the input line has no label
    std::string labelText;
    tv::TRect history;
    uint8_t historyId;
};

// Inserts the input line, then its label, then its history button.
tv::TInputLine* InsertInputLine(tv::TGroup& dialog, const InputLineParts& parts);

void InsertOkButton(tv::TGroup& dialog, const tv::TRect& bounds, std::string title);
void InsertCancelButton(tv::TGroup& dialog, const tv::TRect& bounds);
// The Help button carries the dialog's own context.
void InsertHelpButton(tv::TGroup& dialog, const tv::TRect& bounds, uint16_t dialogHelpCtx);

} // namespace kestrel
