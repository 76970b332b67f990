#include "config/options/option_dialog_support.hpp"

#include "config/ini_store.hpp"
#include "shell/help_contexts.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/button.hpp"

namespace kestrel {

void InsertOptionButtons(tv::TGroup& dialog, const tv::TRect& ok, const tv::TRect& cancel, const tv::TRect& help,
                         uint16_t dialogHelpCtx) {
    dialog.Insert(std::make_unique<tv::TButton>(ok, "O~K~", tv::cmOK, tv::bfDefault))->HelpCtx = hcOKButton;
    dialog.Insert(std::make_unique<tv::TButton>(cancel, "~C~ancel", tv::cmCancel, tv::bfNormal))->HelpCtx =
        hcCancelButton;
    dialog.Insert(std::make_unique<tv::TButton>(help, "~H~elp", tv::cmHelp, tv::bfNormal))->HelpCtx = dialogHelpCtx;
}

std::optional<uint16_t> RunOptionDialog(std::unique_ptr<THelpDialog> dialog, std::span<std::byte> record) {
    tv::TProgram* app = tv::TProgram::Application;
    if (app == nullptr || tv::TProgram::DeskTop == nullptr) return std::nullopt;
    dialog = app->ValidView(std::move(dialog));
    if (!dialog) return std::nullopt;
    dialog->SetData(record);
    const uint16_t result = tv::TProgram::DeskTop->ExecView(dialog.get());
    if (result != tv::cmCancel) dialog->GetData(record);
    return result;
}

uint16_t ReadClampedInteger(const std::string& iniPath, std::string_view section, std::string_view key,
                            int16_t defaultValue, uint16_t max, uint16_t replacement) {
    int16_t value = 0;
    IniReadInteger(iniPath, section, key, value, defaultValue);
    const auto unsignedValue = static_cast<uint16_t>(value);
    return unsignedValue > max ? replacement : unsignedValue;
}

} // namespace kestrel
