/*
 * Helpers that insert standard controls into a dialog group and give each its help context. The
 * group owns what is inserted; InsertInputLine returns the new input line so the caller can fill
 * or read it.
 */
#include "dialogs/dialog_parts.hpp"

#include <memory>

#include "core/help_contexts.hpp"
#include "tv/commands.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/label.hpp"
#include "tv/history/history.hpp"

namespace kestrel {

tv::TInputLine* InsertInputLine(tv::TGroup& dialog, const InputLineParts& parts) {
    // The input line goes in first because the label and the history button both take it as their
    // link.
    auto* input = dialog.Insert(std::make_unique<tv::TInputLine>(parts.input, parts.maxLen));
    input->HelpCtx = parts.helpCtx;
    // An empty label rectangle skips the label; the history button is inserted either way.
    if (!parts.label.empty()) dialog.Insert(std::make_unique<tv::TLabel>(parts.label, parts.labelText, input));
    dialog.Insert(std::make_unique<tv::THistory>(parts.history, input, parts.historyId));
    return input;
}

void InsertOkButton(tv::TGroup& dialog, const tv::TRect& bounds, std::string title) {
    // bfDefault makes OK the dialog's default button, so Enter presses it.
    dialog.Insert(std::make_unique<tv::TButton>(bounds, std::move(title), tv::cmOK, tv::bfDefault))->HelpCtx =
        hcOKButton;
}

void InsertCancelButton(tv::TGroup& dialog, const tv::TRect& bounds) {
    dialog.Insert(std::make_unique<tv::TButton>(bounds, "~C~ancel", tv::cmCancel, tv::bfNormal))->HelpCtx =
        hcCancelButton;
}

void InsertHelpButton(tv::TGroup& dialog, const tv::TRect& bounds, uint16_t dialogHelpCtx) {
    // The button carries the dialog's context rather than a button context, so F1 on it shows the
    // dialog's own topic.
    dialog.Insert(std::make_unique<tv::TButton>(bounds, "~H~elp", tv::cmHelp, tv::bfNormal))->HelpCtx = dialogHelpCtx;
}

} // namespace kestrel
