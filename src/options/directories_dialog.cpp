/*
 * Builds the Directories dialog from two history input lines, for the include and output
 * directories, whose histories are kept with the settings file, plus the option buttons.
 * DirectoryOptions reads both directories from the settings and puts them, converted for display,
 * into fixed records of kMaxDirectoryLength + 1 bytes. It then runs the dialog and, unless the
 * dialog could not run or was cancelled, converts the edited text back into paths and writes both.
 */
#include "options/directories_dialog.hpp"

#include "core/help_contexts.hpp"
#include "core/settings.hpp"
#include "options/option_dialog_support.hpp"
#include "options/option_histories.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/dialogs/execute_dialog.hpp"
#include "tv/text/name_text.hpp"

namespace kestrel {

TDirectoriesDialog::TDirectoriesDialog(const std::string& iniPath)
    : THelpDialog(tv::TRect(15, 7, 65, 16), "Directories") {
    Options |= tv::ofCentered;
    HelpCtx = hcDirectoriesDialog;

    // Each field gives its input line's bounds, length limit and help context, its history
    // button's bounds and history list, and its label's bounds and text.
    InsertHistoryField(*this, iniPath,
                       {tv::TRect(21, 2, 44, 3), kMaxDirectoryLength, hcIncludeDirectory, tv::TRect(44, 2, 47, 3),
                        hlIncludeDirectory, tv::TRect(2, 2, 20, 3), "~I~nclude directory"});
    InsertHistoryField(*this, iniPath,
                       {tv::TRect(21, 4, 44, 5), kMaxDirectoryLength, hcOutputDirectory, tv::TRect(44, 4, 47, 5),
                        hlOutputDirectory, tv::TRect(2, 4, 19, 5), "~O~utput directory"});

    InsertOptionButtons(*this, tv::TRect(13, 6, 23, 8), tv::TRect(25, 6, 35, 8), tv::TRect(37, 6, 47, 8),
                        hcDirectoriesDialog);
    SelectNext(false);
}

void DirectoryOptions(const std::string& iniPath) {
    const std::string output = ReadSetting(iniPath, settings::kOutputDir, kMaxDirectoryLength);
    const std::string include = ReadSetting(iniPath, settings::kIncludeDir, kMaxDirectoryLength);
    TDirectoriesData data{};
    // The settings hold directories as the disk names them (UTF-8); the
    // input lines show CP437.
    tv::PutRecordText(std::as_writable_bytes(std::span(data.IncludeDir)), tv::ShownName(include));
    tv::PutRecordText(std::as_writable_bytes(std::span(data.OutputDir)), tv::ShownName(output));
    const auto result = tv::TryExecuteDialog(std::make_unique<TDirectoriesDialog>(iniPath), data);
    // A dialog that could not run gives no result; both that and Cancel leave the settings
    // unchanged.
    if (!result || *result == tv::cmCancel) return;
    // PathOfText reverses ShownName, so the stored setting uses the disk's naming again.
    WriteSetting(iniPath, settings::kOutputDir,
                 tv::PathOfText(tv::GetRecordText(std::as_bytes(std::span(data.OutputDir)))));
    WriteSetting(iniPath, settings::kIncludeDir,
                 tv::PathOfText(tv::GetRecordText(std::as_bytes(std::span(data.IncludeDir)))));
}

} // namespace kestrel
