#include "shell/command_rules.hpp"

#include "shell/commands.hpp"
#include "tv/views/view.hpp"

namespace kestrel {

using tv::TCommandSet;
using tv::TView;

void ApplyCommandRules(const CommandRuleInputs& in, SharedCounters& counters) {
    if (!in.desktopHasCurrent) counters.EditorFocused = 0;

    TView::SetCmdState(TCommandSet{tv::cmCut, tv::cmCopy, tv::cmPaste, tv::cmUndo, tv::cmClear, tv::cmSave,
                                   tv::cmSaveAs, tv::cmSaveAll, cmFind, cmReplace, cmSearchAgain, cmPrint,
                                   cmAssemble, cmBuild, cmRun, cmGotoLine},
                       counters.EditorFocused == 1);

    if (!in.clipboardEditorExists)
        TView::DisableCommands(TCommandSet{tv::cmCut, tv::cmCopy, tv::cmPaste, tv::cmClear, cmShowClipboard});

    TView::SetCmdState(TCommandSet{tv::cmTile, tv::cmCascade, tv::cmCloseAll}, counters.WindowCount > 1);

    TView::SetCmdState(TCommandSet{tv::cmSaveAll}, counters.SourceWindowCount > 1);

    if (in.clipWindowIsCurrent)
        TView::DisableCommands(TCommandSet{tv::cmSave, tv::cmSaveAs, cmPrint, cmAssemble, cmBuild, cmRun});

    if (in.primaryFileSet) TView::EnableCommands(TCommandSet{cmBuild, cmRun});
}

} // namespace kestrel
