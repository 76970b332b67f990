#pragma once
// Search > Go to line number: the line number as text (at most four
// characters), which is the editor's JumpLineText. Its Help button shows
// the dialog's help topic.

#include <memory>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewGotoLineDialog();

} // namespace kestrel
