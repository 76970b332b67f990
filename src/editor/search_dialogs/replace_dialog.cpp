/*
 * Builds the centred Replace dialog: an input line for the find text and one for the new text,
 * each with its own history, a four-item options cluster, then OK and Cancel. The data-bearing
 * controls are inserted in the record's order: find text, new text, options word.
 */
#include "editor/search_dialogs/replace_dialog.hpp"

#include <memory>
#include <string>
#include <vector>

#include "core/help_contexts.hpp"
#include "core/history_lists.hpp"
#include "dialogs/dialog_parts.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "tv/controls/check_boxes.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewReplaceDialog() {
    auto dialog = std::make_unique<THelpDialog>(tv::TRect(0, 0, 40, 16), "Replace");
    dialog->Options |= tv::ofCentered;
    dialog->HelpCtx = hcReplaceDialog;

    // Both input lines use the search text limit, so each fills the same kMaxSearchText + 1 byte
    // field of the replace record.
    constexpr int kMaxLen = static_cast<int>(kMaxSearchText);
    InsertInputLine(*dialog, {tv::TRect(3, 3, 34, 4), kMaxLen, hcFindText, tv::TRect(2, 2, 15, 3), "~T~ext to find",
                              tv::TRect(34, 3, 37, 4), hlSearchTexts});
    // A separate history list keeps replacement texts apart from the texts searched for.
    InsertInputLine(*dialog, {tv::TRect(3, 6, 34, 7), kMaxLen, hcReplaceText, tv::TRect(2, 5, 12, 6), "~N~ew text",
                              tv::TRect(34, 6, 37, 7), hlReplaceTexts});
    // Item k is bit k - 1 of the options: efMatchCase, efWholeWords,
    // efPromptReplace, efReplaceAll.
    dialog
        ->Insert(std::make_unique<tv::TCheckBoxes>(
            tv::TRect(3, 8, 37, 12),
            std::vector<std::string>{"~C~ase sensitive", "~W~hole words only", "~P~rompt on replace", "~R~eplace all"}))
        ->HelpCtx = hcSearchOptions;
    InsertOkButton(*dialog, tv::TRect(8, 13, 18, 15), "O~K~");
    InsertCancelButton(*dialog, tv::TRect(22, 13, 32, 15));
    dialog->SelectNext(false);
    return dialog;
}

} // namespace kestrel
