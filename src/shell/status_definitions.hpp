#pragma once
// The three status definitions: help windows, an empty desktop (full key
// list), and everything else (menus, windows, dialogs).

#include <memory>

#include "tv/status/status_line.hpp"

namespace kestrel {

std::unique_ptr<tv::TStatusDef> BuildStatusDefinitions();

} // namespace kestrel
