#pragma once
// Options of the editor's Tab key: the tab ruler, a text of at most 74
// characters whose non-blank characters mark the stops, typed under a
// column ruler with a bar every fifth position and the tens numbered above.
// Its data record is the ruler text's field.

#include <memory>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

std::unique_ptr<THelpDialog> NewTabSettingsDialog();

} // namespace kestrel
