#include "config/options/option_dialog_support.hpp"

#include "config/ini_store.hpp"
#include "shell/help_contexts.hpp"
#include "tv/controls/button.hpp"

namespace kestrel {

void InsertOptionButtons(tv::TGroup& dialog, const tv::TRect& ok, const tv::TRect& cancel, const tv::TRect& help,
                         uint16_t dialogHelpCtx) {
    dialog.Insert(std::make_unique<tv::TButton>(ok, "O~K~", tv::cmOK, tv::bfDefault))->HelpCtx = hcOKButton;
    dialog.Insert(std::make_unique<tv::TButton>(cancel, "~C~ancel", tv::cmCancel, tv::bfNormal))->HelpCtx =
        hcCancelButton;
    dialog.Insert(std::make_unique<tv::TButton>(help, "~H~elp", tv::cmHelp, tv::bfNormal))->HelpCtx = dialogHelpCtx;
}

uint16_t ReadClampedInteger(const std::string& iniPath, std::string_view section, std::string_view key,
                            int16_t defaultValue, uint16_t max, uint16_t replacement) {
    int16_t value = 0;
    IniReadInteger(iniPath, section, key, value, defaultValue);
    const auto unsignedValue = static_cast<uint16_t>(value);
    return unsignedValue > max ? replacement : unsignedValue;
}

} // namespace kestrel
