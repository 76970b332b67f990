/*
 * Builds the pieces the option dialogs share: the row of OK, Cancel and Help buttons, and an input
 * line with its history button and label.
 */
#include "options/option_dialog_support.hpp"

#include "dialogs/dialog_parts.hpp"
#include "options/option_histories.hpp"
#include "tv/controls/label.hpp"
#include "tv/history/history.hpp"

namespace kestrel {

void InsertOptionButtons(tv::TGroup& dialog, const tv::TRect& ok, const tv::TRect& cancel, const tv::TRect& help,
                         uint16_t dialogHelpCtx) {
    InsertOkButton(dialog, ok, "O~K~");
    InsertCancelButton(dialog, cancel);
    InsertHelpButton(dialog, help, dialogHelpCtx);
}

tv::TInputLine* InsertHistoryField(tv::TGroup& dialog, const std::string& iniPath, const HistoryFieldLayout& field) {
    // maxLength bounds how much text the line takes.
    auto* input = dialog.Insert(std::make_unique<tv::TInputLine>(field.input, field.maxLength));
    input->HelpCtx = field.helpCtx;
    dialog.Insert(std::make_unique<tv::THistory>(field.history, input, field.historyId));
    // LoadHistory ignores lists that are not persisted, so this call is harmless for any
    // historyId.
    LoadHistory(iniPath, field.historyId);
    // The label is linked to the input line, so its hot key moves the focus there.
    dialog.Insert(std::make_unique<tv::TLabel>(field.label, std::string(field.labelText), input));
    return input;
}

} // namespace kestrel
