#pragma once
// Search > Find: the text to find and the Case sensitive and Whole words
// only options. Its data record: the text field, then the options word.

#include <memory>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewFindDialog();

} // namespace kestrel
