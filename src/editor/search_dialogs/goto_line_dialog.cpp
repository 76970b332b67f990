/*
 * Builds the centred Go to line number dialog: a short input line, labelled on its left and with a
 * line-number history on its right, then OK, Cancel and a Help button that opens the dialog's own
 * help context.
 */
#include "editor/search_dialogs/goto_line_dialog.hpp"

#include "core/help_contexts.hpp"
#include "core/history_lists.hpp"
#include "dialogs/dialog_parts.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "tv/commands.hpp"
#include "tv/controls/button.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewGotoLineDialog() {
    auto dialog = std::make_unique<THelpDialog>(tv::TRect(0, 0, 39, 7), "Go to line number");
    dialog->Options |= tv::ofCentered;
    dialog->HelpCtx = hcGotoLineDialog;

    // The input accepts at most kMaxJumpLineText characters, and all three parts share one row.
    InsertInputLine(*dialog,
                    {tv::TRect(26, 2, 32, 3), static_cast<int>(kMaxJumpLineText), hcLineNumberInput,
                     tv::TRect(3, 2, 26, 3), "~E~nter new line number", tv::TRect(32, 2, 35, 3), hlLineNumbers});
    InsertOkButton(*dialog, tv::TRect(2, 4, 12, 6), "~O~K");
    InsertCancelButton(*dialog, tv::TRect(14, 4, 24, 6));
    InsertHelpButton(*dialog, tv::TRect(26, 4, 36, 6), hcGotoLineDialog);
    dialog->SelectNext(false);
    return dialog;
}

} // namespace kestrel
