#include "help/help_status_definition.hpp"

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "tv/keys.hpp"

namespace kestrel {
// A table laid out by hand, to be read as a table.
// clang-format off

std::unique_ptr<tv::TStatusDef> HelpWindowStatusDef(std::unique_ptr<tv::TStatusDef> next) {
    return tv::NewStatusDef(hcHelpWindow, hcHelpWindow,
               tv::NewStatusKey("~F1~ Using help", tv::kbF1, cmUsingHelp,
               tv::NewStatusKey("~Shift+F1~ Contents", tv::kbShiftF1, cmHelpContents,
               tv::NewStatusKey("~Esc~ Close", tv::kbEsc, tv::cmClose,
               tv::StdStatusKeys(nullptr)))),
           std::move(next));
}

// clang-format on
} // namespace kestrel
