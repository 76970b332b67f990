/*
 * Numbers the help contexts that menus, buttons and windows carry. Each menu's items share one
 * block of a hundred, with the menu's own number first, e.g. Search at 1200 and Find at 1210.
 */
#pragma once
// Help contexts of the menus and windows. They select the status line's
// definition and hint, and the topic that help opens.

#include <cstdint>

namespace kestrel {

// The enum is anonymous and unscoped, so each name converts straight to uint16_t wherever a
// context is taken, as in ShowHelpTopic.
enum : uint16_t {
    hcFileMenu = 1000,
    hcNewMenu = 1005,
    hcBlankFile = 1010,
    hcAsmAssistant = 1015,
    hcOpen = 1020,
    hcSave = 1025,
    hcSaveAs = 1030,
    hcSaveAll = 1035,
    hcChangeDir = 1040,
    hcPrint = 1045,
    hcDosShell = 1050,
    hcExit = 1055,
    hcReopen = 1060,

    hcEditMenu = 1100,
    hcUndo = 1105,
    hcCut = 1110,
    hcCopy = 1115,
    hcPaste = 1120,
    hcClear = 1125,
    hcShowClipboard = 1130,

    hcSearchMenu = 1200,
    hcFind = 1210,
    hcReplace = 1220,
    hcSearchAgain = 1230,
    hcGotoLine = 1240,

    hcAssembleMenu = 1300,
    hcAssemble = 1310,
    hcBuild = 1320,
    hcRun = 1330,
    hcPrimaryFile = 1340,
    hcClearPrimaryFile = 1350,
    hcParameters = 1360,

    hcOptionsMenu = 1400,
    hcAssemblerOptions = 1410,
    hcDirectories = 1420,
    hcEnvironmentOptions = 1430,

    hcWindowMenu = 1500,
    hcTile = 1505,
    hcCascade = 1510,
    hcSizeMove = 1515,
    hcZoom = 1520,
    hcNext = 1525,
    hcPrevious = 1530,
    hcClose = 1535,
    hcCloseAll = 1540,
    hcErrorInformation = 1545,

    hcHelpMenu = 1600,
    hcHelpContents = 1610,
    hcUsingHelp = 1630,
    hcIntegerOpcodes = 1640,
    hcFloatOpcodes = 1650,
    hcAbout = 1660,

    // From 2000 on the values lie outside the menu blocks: the help window, the dialog buttons and
    // the source window.
    hcHelpWindow = 2000,
    hcCancelButton = 3000,
    hcOKButton = 3020,
    hcSourceWindow = 3700,
};

} // namespace kestrel
