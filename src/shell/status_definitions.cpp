/*
 * Builds the status line definitions. Help contexts 0 to 999 show the build keys, those from 1000
 * up show fewer, and HelpWindowStatusDef receives the pair.
 */
#include "shell/status_definitions.hpp"

#include "core/commands.hpp"
#include "help/help_status_definition.hpp"
#include "tv/keys.hpp"

namespace kestrel {
// Tables laid out by hand, to be read as tables.
// clang-format off

using namespace tv;

std::unique_ptr<TStatusDef> BuildStatusDefinitions() {
    // Each NewStatusKey links to the one nested after it, and the chain ends in StdStatusKeys. An
    // empty label binds Alt+F10 or F3 without showing it.
    return HelpWindowStatusDef(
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
