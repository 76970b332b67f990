#pragma once
// The menu tree of the menu bar.

#include <memory>

#include "tv/menus/menu.hpp"

namespace kestrel {

// Builds the menu tree; reopenMenu becomes the File > Reopen submenu.
std::unique_ptr<tv::TMenu> BuildMainMenu(std::unique_ptr<tv::TMenu> reopenMenu);

// The first item with command cmPrimaryFile, found depth first; null when none.
tv::TMenuItem* FindPrimaryFileItem(tv::TMenu* menu);

} // namespace kestrel
