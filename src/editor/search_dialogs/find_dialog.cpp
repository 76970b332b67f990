/*
 * Builds the Search > Find dialog as a centred 38 by 12 help dialog holding a text input line with
 * its history, a two-item options check box cluster, then OK and Cancel. Controls go in the order
 * the data record is read: the text field, then the options word. Moving or adding a data-bearing
 * control changes that layout.
 */
#include "editor/search_dialogs/find_dialog.hpp"

#include <memory>
#include <string>
#include <vector>

#include "core/help_contexts.hpp"
#include "core/history_lists.hpp"
#include "dialogs/dialog_parts.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "tv/controls/check_boxes.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewFindDialog() {
    // The rectangle gives only the size; ofCentered places the dialog in the middle of whatever it
    // is inserted into.
    auto dialog = std::make_unique<THelpDialog>(tv::TRect(0, 0, 38, 12), "Find");
    dialog->Options |= tv::ofCentered;
    dialog->HelpCtx = hcFindDialog;

    InsertInputLine(*dialog, {tv::TRect(3, 3, 32, 4), static_cast<int>(kMaxSearchText), hcFindText,
                              tv::TRect(2, 2, 15, 3), "~T~ext to find", tv::TRect(32, 3, 35, 4), hlSearchTexts});
    // Item k is bit k - 1 of the options: efMatchCase, efWholeWords.
    dialog
        ->Insert(std::make_unique<tv::TCheckBoxes>(tv::TRect(3, 5, 35, 7),
                                                   std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}))
        ->HelpCtx = hcSearchOptions;
    InsertOkButton(*dialog, tv::TRect(14, 9, 24, 11), "O~K~");
    InsertCancelButton(*dialog, tv::TRect(26, 9, 36, 11));
    // Moves focus forward from the last inserted control, which wraps round to the first, so the
    // dialog opens on the text input line.
    dialog->SelectNext(false);
    return dialog;
}

} // namespace kestrel
