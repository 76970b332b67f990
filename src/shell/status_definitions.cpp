#include "shell/status_definitions.hpp"

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "tv/keys.hpp"

namespace kestrel {
// Tables laid out by hand, to be read as tables.
// clang-format off

using namespace tv;

std::unique_ptr<TStatusDef> BuildStatusDefinitions() {
    return NewStatusDef(hcHelpWindow, hcHelpWindow,
               NewStatusKey("~F1~ Using help", kbF1, cmUsingHelp,
               NewStatusKey("~Shift+F1~ Contents", kbShiftF1, cmHelpContents,
               NewStatusKey("~Esc~ Close", kbEsc, cmClose,
               StdStatusKeys(nullptr)))),
           NewStatusDef(0, 999,
               NewStatusKey("~F1~ Help", kbF1, cmHelp,
               NewStatusKey("~F2~ Save", kbF2, cmSave,
               NewStatusKey("~F3~ Open", kbF3, cmOpen,
               NewStatusKey("~Alt+F9~ Assemble", kbAltF9, cmAssemble,
               NewStatusKey("~F9~ Build", kbF9, cmBuild,
               NewStatusKey("~Ctrl+F9~ Run", kbCtrlF9, cmRun,
               NewStatusKey("", kbAltF10, cmScreenCapture,
               StdStatusKeys(nullptr)))))))),
           NewStatusDef(1000, 65535,
               NewStatusKey("~F1~ Help", kbF1, cmHelp,
               NewStatusKey("", kbF3, cmOpen,
               NewStatusKey("", kbAltF10, cmScreenCapture,
               StdStatusKeys(nullptr)))),
           nullptr)));
}

// clang-format on
} // namespace kestrel
