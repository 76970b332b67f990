#pragma once
// Search > Replace: the text to find, the new text and the Case sensitive,
// Whole words only, Prompt on replace and Replace all options. Its data
// record: the two text fields, then the options word.

#include <memory>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewReplaceDialog();

} // namespace kestrel
