/*
 * Builds the Assembler Options dialog: six output-format radio buttons, two warning check boxes
 * and the option buttons, each with its own help context. AssemblerOptions fills a
 * TAssemblerOptionsData from the settings, runs the dialog on it, and writes both fields back
 * unless the dialog could not run or was cancelled.
 */
#include "options/assembler_options_dialog.hpp"

#include "core/help_contexts.hpp"
#include "core/settings.hpp"
#include "options/option_dialog_support.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/radio_buttons.hpp"
#include "tv/dialogs/execute_dialog.hpp"

namespace kestrel {

// The record must stay exactly two 16-bit values with no padding, one for the radio buttons and
// one for the check boxes.
static_assert(sizeof(TAssemblerOptionsData) == 4);

TAssemblerOptionsDialog::TAssemblerOptionsDialog() : THelpDialog(tv::TRect(21, 3, 58, 21), "Assembler Options") {
    Options |= tv::ofCentered;
    HelpCtx = hcAssemblerDialog;

    auto* format = Insert(std::make_unique<tv::TRadioButtons>(
        tv::TRect(3, 3, 34, 9),
        std::vector<std::string>{"~C~OM executable file", "~S~YS device driver", "~D~OS 16 bit object file",
                                 "~W~in32 32 bit object file", "CO~F~F 32 bit object file", "~O~S/2 object file"}));
    format->HelpCtx = hcOutputFormat;
    Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 2, 16, 3), "Output format", format));

    auto* warnings = Insert(std::make_unique<tv::TCheckBoxes>(
        tv::TRect(3, 11, 34, 13), std::vector<std::string>{"~T~oo few macro parameters", "~M~issing colon for label"}));
    warnings->HelpCtx = hcWarnings;
    Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 10, 11, 11), "Warnings", warnings));

    InsertOptionButtons(*this, tv::TRect(2, 15, 12, 17), tv::TRect(13, 15, 23, 17), tv::TRect(24, 15, 34, 17),
                        hcAssemblerDialog);
    // Moves the focus on from the last view inserted, wrapping to the first control.
    SelectNext(false);
}

void AssemblerOptions(const std::string& iniPath) {
    TAssemblerOptionsData data{};
    data.OutputFormat = ReadSetting(iniPath, settings::kOutputFormat);
    data.Warnings = ReadSetting(iniPath, settings::kNasmWarning);
    const auto result = tv::TryExecuteDialog(std::make_unique<TAssemblerOptionsDialog>(), data);
    // A dialog that could not run gives no result; both that and Cancel leave the settings
    // unchanged.
    if (!result || *result == tv::cmCancel) return;
    WriteSetting(iniPath, settings::kOutputFormat, data.OutputFormat);
    WriteSetting(iniPath, settings::kNasmWarning, data.Warnings);
}

} // namespace kestrel
