/*
 * Builds the menu bar's tree, and afterwards finds one item in it. BuildMainMenu chains items
 * through nested calls in which each item takes the next as its last argument, so a menu reads top
 * to bottom and nullptr ends each list. The File menu's Reopen submenu arrives already built and
 * is moved into place. FindPrimaryFileItem walks the finished tree, so that the caller can later
 * write the primary file's name into that item's Param.
 */
#include "shell/main_menu.hpp"

#include <vector>

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "tv/keys.hpp"

namespace kestrel {
// Tables laid out by hand, to be read as tables.
// clang-format off

using namespace tv;

// reopenMenu's ownership passes into the File menu's Reopen entry; a pointer taken to it
// beforehand stays valid for as long as the tree lives.
std::unique_ptr<TMenu> BuildMainMenu(std::unique_ptr<TMenu> reopenMenu) {
    // A letter between tildes is the item's hot letter within its menu. The second string is only
    // the shortcut text that is shown, and kbNoKey gives the item no key of its own.
    auto fileMenu = NewMenu(
        NewSubMenu("~N~ew            ", hcNewMenu,
            NewMenu(
                NewItem("~B~lank file", "", kbNoKey, cmBlankFile, hcBlankFile,
                NewItem("~A~SM assistant... ", "", kbNoKey, cmAsmAssistant, hcAsmAssistant, nullptr))),
        NewItem("~O~pen...", "F3", kbF3, cmOpen, hcOpen,
        NewSubMenu("~R~eopen", hcReopen, std::move(reopenMenu),
        NewItem("~S~ave", "F2", kbF2, cmSave, hcSave,
        NewItem("Save ~a~s...", "", kbNoKey, cmSaveAs, hcSaveAs,
        NewItem("Save a~l~l", "", kbNoKey, cmSaveAll, hcSaveAll,
        NewLine(
        NewItem("~C~hange dir...", "", kbNoKey, cmChangeDir, hcChangeDir,
        NewItem("~P~rint", "", kbNoKey, cmPrint, hcPrint,
        NewItem("~D~OS shell", "", kbNoKey, cmDosShell, hcDosShell,
        NewLine(
        NewItem("E~x~it", "Alt X", kbAltX, cmQuit, hcExit, nullptr)))))))))))));

    auto editMenu = NewMenu(
        NewItem("~U~ndo", "Alt+BkSp", kbAltBack, cmUndo, hcUndo,
        NewLine(
        NewItem("Cu~t~", "Shift+Del", kbShiftDel, cmCut, hcCut,
        NewItem("~C~opy", "Ctrl+Ins", kbCtrlIns, cmCopy, hcCopy,
        NewItem("~P~aste", "Shift+Ins", kbShiftIns, cmPaste, hcPaste,
        NewItem("C~l~ear", "Ctrl+Del", kbCtrlDel, cmClear, hcClear,
        NewLine(
        NewItem("~S~how clipboard", "", kbNoKey, cmShowClipboard, hcShowClipboard, nullptr)))))))));

    auto searchMenu = NewMenu(
        NewItem("~F~ind...          ", "", kbNoKey, cmFind, hcFind,
        NewItem("~R~eplace...", "", kbNoKey, cmReplace, hcReplace,
        NewItem("~S~earch again", "", kbNoKey, cmSearchAgain, hcSearchAgain,
        NewLine(
        NewItem("~G~o to line number...", "", kbNoKey, cmGotoLine, hcGotoLine, nullptr))))));

    auto assembleMenu = NewMenu(
        NewItem("~A~ssemble", "Alt+F9", kbAltF9, cmAssemble, hcAssemble,
        NewItem("~B~uild          ", "F9", kbF9, cmBuild, hcBuild,
        NewItem("~R~un", "Ctrl+F9", kbCtrlF9, cmRun, hcRun,
        NewLine(
        NewItem("~P~rimary file...", "", kbNoKey, cmPrimaryFile, hcPrimaryFile,
        NewItem("C~l~ear primary file", "", kbNoKey, cmClearPrimaryFile, hcClearPrimaryFile,
        NewLine(
        NewItem("Parameter~s~...", "", kbNoKey, cmParameters, hcParameters, nullptr)))))))));

    // Start/continue shows Ctrl+F9 but binds kbNoKey, so only the Assemble menu's Run item is
    // bound to that key.
    auto debugMenu = NewMenu(
        NewItem("~S~tart/continue", "Ctrl+F9", kbNoKey, cmDebugStart, hcDebugStart,
        NewItem("Step ~i~nto", "F7", kbF7, cmStepInto, hcStepInto,
        NewItem("Step ~o~ver", "F8", kbF8, cmStepOver, hcStepOver,
        NewItem("~R~un to cursor", "F4", kbF4, cmRunToCursor, hcRunToCursor,
        NewItem("Toggle ~b~reakpoint", "Ctrl+F8", kbCtrlF8, cmToggleBreakpoint, hcToggleBreakpoint,
        NewItem("Program r~e~set", "Ctrl+F2", kbCtrlF2, cmProgramReset, hcProgramReset,
        NewItem("~U~ser screen", "Alt+F5", kbAltF5, cmUserScreen, hcUserScreen,
        NewLine(
        NewItem("Re~g~isters", "", kbNoKey, cmRegistersWindow, hcRegistersWindow,
        NewItem("~M~emory", "", kbNoKey, cmMemoryWindow, hcMemoryWindow,
        NewItem("Stac~k~", "", kbNoKey, cmStackWindow, hcStackWindow,
        NewItem("~F~PU stack", "", kbNoKey, cmFpuWindow, hcFpuWindow,
        NewItem("Ou~t~put", "", kbNoKey, cmOutputWindow, hcOutputWindow, nullptr))))))))))))));

    auto optionsMenu = NewMenu(
        NewItem("~A~ssembler...     ", "", kbNoKey, cmAssemblerOptions, hcAssemblerOptions,
        NewItem("~D~irectories...", "", kbNoKey, cmDirectories, hcDirectories,
        NewItem("~E~nvironment...", "", kbNoKey, cmEnvironmentOptions, hcEnvironmentOptions, nullptr))));

    auto windowMenu = NewMenu(
        NewItem("~T~ile", "", kbNoKey, cmTile, hcTile,
        NewItem("C~a~scade", "", kbNoKey, cmCascade, hcCascade,
        NewItem("Cl~o~se all", "", kbNoKey, cmCloseAll, hcCloseAll,
        NewLine(
        NewItem("~S~ize/Move", "Ctrl+F5", kbCtrlF5, cmResize, hcSizeMove,
        NewItem("~Z~oom", "F5", kbF5, cmZoom, hcZoom,
        NewItem("~N~ext", "F6", kbF6, cmNext, hcNext,
        NewItem("~P~revious", "Shift+F6", kbShiftF6, cmPrev, hcPrevious,
        NewItem("~C~lose", "Alt+F3", kbAltF3, cmClose, hcClose,
        NewLine(
        NewItem("~E~rror information", "", kbNoKey, cmErrorInformation, hcErrorInformation, nullptr))))))))))));

    auto helpMenu = NewMenu(
        NewItem("~H~elp contents     ", "F1", kbF1, cmHelpContents, hcHelpContents,
        NewItem("~U~sing Help", "", kbNoKey, cmUsingHelp, hcUsingHelp,
        NewLine(
        NewItem("~I~nteger opcodes", "", kbNoKey, cmIntegerOpcodes, hcIntegerOpcodes,
        NewItem("~F~loating point opcodes", "", kbNoKey, cmFloatOpcodes, hcFloatOpcodes,
        NewLine(
        NewItem("~A~bout...", "", kbNoKey, cmAbout, hcAbout, nullptr))))))));

    // The order of the NewSubMenu calls is the left-to-right order of the bar, with File first and
    // Help last.
    return NewMenu(
        NewSubMenu("~F~ile", hcFileMenu, std::move(fileMenu),
        NewSubMenu("~E~dit", hcEditMenu, std::move(editMenu),
        NewSubMenu("~S~earch", hcSearchMenu, std::move(searchMenu),
        NewSubMenu("~A~ssemble", hcAssembleMenu, std::move(assembleMenu),
        NewSubMenu("~D~ebug", hcDebugMenu, std::move(debugMenu),
        NewSubMenu("~O~ptions", hcOptionsMenu, std::move(optionsMenu),
        NewSubMenu("~W~indow", hcWindowMenu, std::move(windowMenu),
        NewSubMenu("~H~elp", hcHelpMenu, std::move(helpMenu), nullptr)))))))));
}

// Returns the first item in depth-first order whose command is cmPrimaryFile. The result is null
// for a null menu, or when no such item exists.
TMenuItem* FindPrimaryFileItem(TMenu* menu) {
    // Depth first with an explicit stack of the submenu items entered.
    std::vector<TMenuItem*> stack;
    // Ten levels are reserved up front. The tree built above nests only two deep, and deeper
    // nesting just lets the vector grow.
    stack.reserve(10);
    TMenuItem* p = menu ? menu->Items.get() : nullptr;
    while (true) {
        while (p != nullptr) {
            // An item with an empty name fails both tests, so it is passed over.
            if (!p->Name.empty() && p->Command == cmPrimaryFile) return p;
            // Only an item with command 0 and a submenu is entered. It is pushed so the walk can
            // return to its sibling afterwards; an entered submenu with no items simply ends at
            // once.
            if (!p->Name.empty() && p->Command == 0 && p->SubMenu) {
                stack.push_back(p);
                p = p->SubMenu->Items.get();
            } else {
                p = p->Next.get();
            }
        }
        // An empty stack means the top-level list is done with nothing found.
        if (stack.empty()) return nullptr;
        // When a submenu's list runs out, the walk resumes after the item that opened it. For
        // example, once New's two items are checked, it goes on at Open.
        p = stack.back()->Next.get();
        stack.pop_back();
    }
}

// clang-format on
} // namespace kestrel
