#include "shell/command_rules.hpp"

#include "core/commands.hpp"
#include "tv/views/view.hpp"

namespace kestrel {

using tv::TCommandSet;
using tv::TView;

namespace {

void SetState(TCommandSet& set, const TCommandSet& commands, bool enable) {
    if (enable)
        set.EnableCmd(commands);
    else
        set.DisableCmd(commands);
}

} // namespace

void ApplyCommandRules(const CommandRuleInputs& in, SharedCounters& counters) {
    if (!in.desktopHasCurrent) counters.EditorFocused = 0;

    // The rules are applied to a copy and the result set once: a later rule
    // that undoes an earlier one must not count as a change on every idle.
    TCommandSet set = TView::GetCommands();
    SetState(set,
             TCommandSet{tv::cmCut, tv::cmCopy, tv::cmPaste, tv::cmUndo, tv::cmClear, tv::cmSave, tv::cmSaveAs,
                         tv::cmSaveAll, cmFind, cmReplace, cmSearchAgain, cmPrint, cmAssemble, cmBuild, cmRun,
                         cmGotoLine},
             counters.EditorFocused == 1);

    if (!in.clipboardEditorExists)
        set.DisableCmd(TCommandSet{tv::cmCut, tv::cmCopy, tv::cmPaste, tv::cmClear, cmShowClipboard});

    SetState(set, TCommandSet{tv::cmTile, tv::cmCascade, tv::cmCloseAll}, counters.WindowCount > 1);

    SetState(set, TCommandSet{tv::cmSaveAll}, counters.SourceWindowCount > 1);

    if (in.clipWindowIsCurrent)
        set.DisableCmd(TCommandSet{tv::cmSave, tv::cmSaveAs, cmPrint, cmAssemble, cmBuild, cmRun});

    if (in.primaryFileSet) set.EnableCmd(TCommandSet{cmBuild, cmRun});

    // Debugging starts from what Run would run; once started, the program
    // goes on whatever window is current. The cursor's line needs a source
    // window.
    const bool sourceIsCurrent = counters.EditorFocused == 1 && !in.clipWindowIsCurrent;
    const bool canStart = in.debugging || sourceIsCurrent || in.primaryFileSet;
    SetState(set, TCommandSet{cmDebugStart, cmStepInto, cmStepOver}, canStart && !in.debuggedProgramRuns);
    SetState(set, TCommandSet{cmRunToCursor}, sourceIsCurrent && !in.debuggedProgramRuns);
    SetState(set, TCommandSet{cmToggleBreakpoint}, sourceIsCurrent);
    SetState(set, TCommandSet{cmProgramReset}, in.debugging);
    SetState(set, TCommandSet{cmUserScreen}, in.debuggedProgramScreen);
    if (in.debugging) set.EnableCmd(cmRun);

    TView::SetCommands(set);
}

} // namespace kestrel
