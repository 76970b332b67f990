#pragma once
// The status line of help windows: F1 explains the help itself, Shift+F1
// shows its contents and Esc closes the window.

#include <memory>

#include "tv/status/status_line.hpp"

namespace kestrel {

// The definition for help context hcHelpWindow, chained in front of next.
std::unique_ptr<tv::TStatusDef> HelpWindowStatusDef(std::unique_ptr<tv::TStatusDef> next);

} // namespace kestrel
