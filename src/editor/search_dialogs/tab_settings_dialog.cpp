#include "editor/search_dialogs/tab_settings_dialog.hpp"

#include <string>

#include "core/help_contexts.hpp"
#include "core/history_lists.hpp"
#include "dialogs/dialog_parts.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "tv/controls/static_text.hpp"

namespace kestrel {
namespace {

// A blank, then a bar at every fifth character: the input line's position k
// (its first character sits under the first dot) lies under ruler character
// k + 1, so the bars mark the positions 5, 10, ..., 70.
std::string ColumnRuler() {
    std::string ruler = " ";
    for (int k = 1; k <= static_cast<int>(kMaxTabRuler); ++k) ruler += k % 5 == 0 ? '|' : '.';
    return ruler;
}

} // namespace

std::unique_ptr<THelpDialog> NewTabSettingsDialog() {
    auto dialog = std::make_unique<THelpDialog>(tv::TRect(0, 0, 80, 8), "Tab Settings");
    dialog->Options |= tv::ofCentered;

    dialog->Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 2, 77, 3), ColumnRuler()));
    // Each number ends above the bar of its position.
    for (int k = 1; k <= 7; ++k)
        dialog->Insert(
            std::make_unique<tv::TStaticText>(tv::TRect(10 * k + 1, 1, 10 * k + 3, 2), std::to_string(10 * k)));
    InsertInputLine(*dialog, {tv::TRect(2, 3, 78, 4),
                              static_cast<int>(kMaxTabRuler),
                              hcTabRulerInput,
                              tv::TRect(),
                              {},
                              tv::TRect(38, 5, 41, 6),
                              hlTabRulers});
    InsertOkButton(*dialog, tv::TRect(27, 5, 37, 7), "~O~K");
    InsertCancelButton(*dialog, tv::TRect(42, 5, 52, 7));
    dialog->SelectNext(false);
    return dialog;
}

} // namespace kestrel
