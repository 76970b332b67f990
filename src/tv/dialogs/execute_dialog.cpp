/*
 * ExecuteDialog wraps TryExecuteDialog and turns a refusal into cmCancel. The dialog is owned here
 * and destroyed when the call returns.
 */
#include "tv/dialogs/execute_dialog.hpp"

#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"

namespace tv {

uint16_t ExecuteDialog(std::unique_ptr<TDialog> dialog, std::span<std::byte> record) {
    return TryExecuteDialog(std::move(dialog), record).value_or(cmCancel);
}

std::optional<uint16_t> TryExecuteDialog(std::unique_ptr<TDialog> dialog, std::span<std::byte> record) {
    TProgram* app = TProgram::Application;
    if (app == nullptr || TProgram::DeskTop == nullptr) return std::nullopt;
    dialog = app->ValidView(std::move(dialog));
    if (!dialog) return std::nullopt;
    if (!record.empty()) dialog->SetData(record);
    const uint16_t result = TProgram::DeskTop->ExecView(dialog.get());
    // Data flows back only when a record was given and the result isn't cmCancel, so a cancelled
    // dialog leaves the caller's record as it was.
    if (result != cmCancel && !record.empty()) dialog->GetData(record);
    return result;
}

} // namespace tv
