/*
 * Builds the program-parameters dialog, which holds one input line with a history and the OK,
 * Cancel and Help row. ProgramParameters reads the stored RUN_PARAMS setting, capped at
 * kMaxParametersLength. It copies that text into the fixed record and executes the dialog. Unless
 * the dialog is cancelled, it takes the edited text back, then writes the setting.
 */
#include "options/parameters_dialog.hpp"

#include "core/help_contexts.hpp"
#include "core/settings.hpp"
#include "options/option_dialog_support.hpp"
#include "options/option_histories.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/dialogs/execute_dialog.hpp"

namespace kestrel {

TParametersDialog::TParametersDialog(const std::string& iniPath)
    : THelpDialog(tv::TRect(10, 2, 60, 9), "Program parameters") {
    Options |= tv::ofCentered;
    HelpCtx = hcParametersDialog;

    // The field's history list is hlProgramParameters, which option_histories persists, so the
    // saved entries appear in its list.
    InsertHistoryField(*this, iniPath,
                       {tv::TRect(14, 2, 44, 3), kMaxParametersLength, hcParametersInput, tv::TRect(44, 2, 47, 3),
                        hlProgramParameters, tv::TRect(2, 2, 13, 3), "~P~arameters"});

    InsertOptionButtons(*this, tv::TRect(13, 4, 23, 6), tv::TRect(25, 4, 35, 6), tv::TRect(37, 4, 47, 6),
                        hcParametersDialog);
    SelectNext(false);
}

void ProgramParameters(const std::string& iniPath) {
    std::string parameters = ReadSetting(iniPath, settings::kRunParams, kMaxParametersLength);
    TParametersData data{};
    // The 256-byte field has room for the longest text read (255 characters) plus one byte.
    tv::PutRecordText(std::as_writable_bytes(std::span(data.Parameters)), parameters);
    const auto result = tv::TryExecuteDialog(std::make_unique<TParametersDialog>(iniPath), data);
    // The setting is written only when the dialog actually ran.
    if (!result) return;
    if (*result != tv::cmCancel) parameters = tv::GetRecordText(std::as_bytes(std::span(data.Parameters)));
    WriteSetting(iniPath, settings::kRunParams, parameters);
}

} // namespace kestrel
