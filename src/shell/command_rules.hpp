#pragma once
// The rules by which the idle cycle enables and disables commands, applied
// in order so that a later rule overrides an earlier one.

#include "core/shared_counters.hpp"

namespace kestrel {

struct CommandRuleInputs {
    bool desktopHasCurrent = false;
    bool clipboardEditorExists = false;
    bool clipWindowIsCurrent = false;
    bool primaryFileSet = false;
    // A program is being debugged, and whether it is running now.
    bool debugging = false;
    bool debuggedProgramRuns = false;
    // A program was debugged, so there is a screen of its to show.
    bool debuggedProgramScreen = false;
};

void ApplyCommandRules(const CommandRuleInputs& in, SharedCounters& counters);

} // namespace kestrel
