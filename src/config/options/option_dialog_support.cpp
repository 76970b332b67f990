/*
 * Helpers the option dialogs share to insert their standard buttons and history-backed input
 * lines, and to read range-checked numbers from the settings file.
 */
#include "config/options/option_dialog_support.hpp"

#include "config/ini_store.hpp"
#include "config/options/option_histories.hpp"
#include "help/dialog_parts.hpp"
#include "tv/controls/label.hpp"
#include "tv/history/history.hpp"

namespace kestrel {

void InsertOptionButtons(tv::TGroup& dialog, const tv::TRect& ok, const tv::TRect& cancel, const tv::TRect& help,
                         uint16_t dialogHelpCtx) {
    InsertOkButton(dialog, ok, "O~K~");
    InsertCancelButton(dialog, cancel);
    InsertHelpButton(dialog, help, dialogHelpCtx);
}

// The input line is inserted first because the history and the label both point at it. LoadHistory
// fills the list from iniPath while the dialog is built. The returned pointer refers to a control
// the dialog now owns.
tv::TInputLine* InsertHistoryField(tv::TGroup& dialog, const std::string& iniPath, const HistoryFieldLayout& field) {
    auto* input = dialog.Insert(std::make_unique<tv::TInputLine>(field.input, field.maxLength));
    input->HelpCtx = field.helpCtx;
    dialog.Insert(std::make_unique<tv::THistory>(field.history, input, field.historyId));
    LoadHistory(iniPath, field.historyId);
    dialog.Insert(std::make_unique<tv::TLabel>(field.label, std::string(field.labelText), input));
    return input;
}

// This is the same range rule as ReadSetting. With max 5, a stored 7 gives the replacement. A
// stored -1 is cast to 65535, which is above max, so it also gives the replacement.
uint16_t ReadClampedInteger(const std::string& iniPath, std::string_view section, std::string_view key,
                            int16_t defaultValue, uint16_t max, uint16_t replacement) {
    int16_t value = 0;
    IniReadInteger(iniPath, section, key, value, defaultValue);
    const auto unsignedValue = static_cast<uint16_t>(value);
    return unsignedValue > max ? replacement : unsignedValue;
}

} // namespace kestrel
