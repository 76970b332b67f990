#include "editor/editor_dialog.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/file_dialogs.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/search_dialogs/find_dialog.hpp"
#include "editor/search_dialogs/goto_line_dialog.hpp"
#include "editor/search_dialogs/replace_dialog.hpp"
#include "editor/search_dialogs/search_dialog_records.hpp"
#include "editor/search_dialogs/tab_settings_dialog.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/commands.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/dialogs/execute_dialog.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/text/name_text.hpp"

namespace kestrel {
namespace {

// Makes the message box centre the line.
constexpr std::string_view kCentred = "\x03";
// The history list of the names given to Save as.
constexpr uint8_t hlSaveAsFileNames = 2;

uint16_t ShowError(std::string_view text) { return tv::MessageBox(text, tv::mfError | tv::mfOKButton); }

// A request's file name (a path in its on-disk bytes) as a message shows it.
std::string ShownFileName(const void* info) {
    const auto* name = static_cast<const std::string*>(info);
    return name != nullptr ? tv::ShownName(*name) : std::string{};
}

uint16_t ShowFileError(std::string_view format, const void* info) {
    return ShowError(tv::FormatStr(format, {ShownFileName(info)}));
}

uint16_t AskSaveModified(const void* info) {
    return tv::MessageBox(tv::FormatStr("%s has been modified. Save?", {ShownFileName(info)}),
                          tv::mfInformation | tv::mfYesNoCancel);
}

// Somebody else changed the file since it was loaded or saved: only an
// explicit Yes overwrites their text.
uint16_t AskOverwriteChanged(const void* info) {
    return tv::MessageBox(tv::FormatStr("%s has been changed on disk. Overwrite it?", {ShownFileName(info)}),
                          tv::mfWarning | tv::mfYesButton | tv::mfNoButton);
}

// Near the top of the desktop, unless the caret is in the top rows: then near
// the bottom, so that the box never covers the caret's line.
uint16_t AskReplace(const void* info) {
    const tv::TGroup* desktop = tv::TProgram::DeskTop;
    if (desktop == nullptr) return tv::cmCancel;
    constexpr int kWidth = 40;
    constexpr int kHeight = 7;
    tv::TRect r(0, 1, kWidth, 1 + kHeight);
    r.Move((desktop->Size.x - kWidth) / 2, 0);
    const tv::TPoint corner = desktop->MakeGlobal(r.b);
    const auto* caret = static_cast<const tv::TPoint*>(info);
    if (caret != nullptr && caret->y <= corner.y + 1) r.Move(0, desktop->Size.y - 8 - 2);
    return tv::MessageBoxRect(r, "Replace this occurence?", tv::mfInformation | tv::mfYesNoCancel);
}

// Runs a dialog whose record is one text field, on a text edited in place.
uint16_t ExecuteOnText(std::unique_ptr<tv::TDialog> dialog, void* info) {
    auto* text = static_cast<std::string*>(info);
    if (text == nullptr) return tv::cmCancel;
    std::vector<std::byte> record(dialog->DataSize());
    tv::PutRecordText(record, *text);
    const uint16_t result = tv::ExecuteDialog(std::move(dialog), std::span<std::byte>(record));
    if (result != tv::cmCancel) *text = tv::GetRecordText(record);
    return result;
}

// Runs a dialog on the bytes of a request's record, edited in place.
template <class Record>
uint16_t ExecuteOnRecord(std::unique_ptr<tv::TDialog> dialog, void* info,
                         std::vector<std::byte> (*encode)(const Record&),
                         Record (*decode)(std::span<const std::byte>)) {
    auto* rec = static_cast<Record*>(info);
    if (rec == nullptr) return tv::cmCancel;
    std::vector<std::byte> bytes = encode(*rec);
    const uint16_t result = tv::ExecuteDialog(std::move(dialog), std::span<std::byte>(bytes));
    if (result != tv::cmCancel) *rec = decode(bytes);
    return result;
}

// The file dialog answers the chosen name as a full path.
uint16_t AskSaveAs(void* info) {
    auto dialog = std::make_unique<TFileDialog>("*.ASM", "Save file as", "~N~ame", tv::fdOKButton | tv::fdHelpButton,
                                                hlSaveAsFileNames);
    dialog->HelpCtx = hcFileDialog;
    return ExecuteOnText(std::move(dialog), info);
}

} // namespace

uint16_t EditorDialog(uint16_t dialog, void* info) {
    switch (dialog) {
    case dlgOutOfMemory: return ShowError("Not enough memory for this operation.");
    case dlgReadError: return ShowFileError("Error reading file %s.", info);
    case dlgWriteError: return ShowFileError("Error writing file %s.", info);
    case dlgCreateError: return ShowFileError("Error creating file %s.", info);
    case dlgSaveModified: return AskSaveModified(info);
    case dlgSaveUntitled: return tv::MessageBox("Save untitled file?", tv::mfInformation | tv::mfYesNoCancel);
    case dlgSaveAs: return AskSaveAs(info);
    case dlgFind: return ExecuteOnRecord(NewFindDialog(), info, EncodeFindRecord, DecodeFindRecord);
    case dlgSearchFailed: return ShowError("Search string not found.");
    case dlgReplace: return ExecuteOnRecord(NewReplaceDialog(), info, EncodeReplaceRecord, DecodeReplaceRecord);
    case dlgReplacePrompt: return AskReplace(info);
    case dlgGoToLine: return ExecuteOnText(NewGotoLineDialog(), info);
    case dlgTabSettings: return ExecuteOnText(NewTabSettingsDialog(), info);
    case dlgPrintError: return ShowFileError(std::string(kCentred) + "Error printing file %s.", info);
    case dlgLineTooLong: return ShowError(std::string(kCentred) + "Line too long.");
    case dlgChangedOnDisk: return AskOverwriteChanged(info);
    default: return ShowError(std::string(kCentred) + "Unknown dialog requested!");
    }
}

} // namespace kestrel
