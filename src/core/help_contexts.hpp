#pragma once
// Every help context of the program: menus, windows, dialogs and their
// controls. They select the status line's definition and hint, and the
// topic that help opens; the OK and Cancel buttons of every dialog share
// hcOKButton and hcCancelButton.

#include <cstdint>

namespace kestrel {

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

    hcDebugMenu = 1700,
    hcDebugStart = 1705,
    hcStepInto = 1710,
    hcStepOver = 1715,
    hcRunToCursor = 1720,
    hcToggleBreakpoint = 1725,
    hcProgramReset = 1730,
    hcUserScreen = 1735,
    hcRegistersWindow = 1740,
    hcMemoryWindow = 1745,
    hcStackWindow = 1750,
    hcFpuWindow = 1755,
    hcOutputWindow = 1760,

    hcHelpMenu = 1600,
    hcHelpContents = 1610,
    hcUsingHelp = 1630,
    hcIntegerOpcodes = 1640,
    hcFloatOpcodes = 1650,
    hcAbout = 1660,

    hcHelpWindow = 2000,
    hcCancelButton = 3000,
    hcOKButton = 3020,
    hcNextButton = 3040,
    hcFinishButton = 3050,
    hcFileDialog = 3100,
    hcChangeDirDialog = 3120,
    // The start-up dialog that offers the unsaved texts of an earlier session.
    hcRecoveryDialog = 3140,

    // The ASM Assistant's pages.
    hcAsmAssistantWelcome = 3200,
    hcAsmAssistantOptions = 3210,
    hcAsmAssistantSegments = 3220,
    hcAsmAssistantFinish = 3230,

    // The Find, Replace, Go to line number and Tab Settings dialogs.
    hcFindDialog = 3300,
    hcReplaceDialog = 3310,
    hcGotoLineDialog = 3320,
    hcFindText = 3330,
    hcReplaceText = 3340,
    hcSearchOptions = 3350,
    hcLineNumberInput = 3360,
    hcTabRulerInput = 3600,

    // The option dialogs.
    hcParametersDialog = 3410,
    hcParametersInput = 3420,
    hcAssemblerDialog = 3500,
    hcOutputFormat = 3510,
    hcWarnings = 3520,
    hcDirectoriesDialog = 3530,
    hcIncludeDirectory = 3540,
    hcOutputDirectory = 3550,
    hcEnvironmentDialog = 3560,
    hcScreenSize = 3570,
    hcEditorOptions = 3580,
    hcStartupOptions = 3590,

    hcSourceWindow = 3700,
};

} // namespace kestrel
