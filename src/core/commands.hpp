#pragma once
// The program's own command codes. The framework's standard commands
// (cmQuit .. cmCloseAll) come from tv/commands.hpp; the editor's key-binding
// commands live with the editor.

#include <cstdint>

#include "tv/commands.hpp"

namespace kestrel {

enum : uint16_t {
    cmFind = 82,
    cmReplace = 83,
    cmSearchAgain = 84,
    cmPrint = 100,
    cmShowClipboard = 101,
    cmAssemble = 102,
    cmBuild = 103,
    cmRun = 104,
    // The debugger's commands; below 256 so that they can be disabled.
    cmDebugStart = 110,
    cmStepInto = 111,
    cmStepOver = 112,
    cmRunToCursor = 113,
    cmToggleBreakpoint = 114,
    cmProgramReset = 115,
    cmUserScreen = 116,
    cmRegistersWindow = 117,
    cmMemoryWindow = 118,
    cmStackWindow = 119,
    cmFpuWindow = 120,
    cmOutputWindow = 121,
    cmGotoLine = 204,
    cmUpdateTitle = 523,
    cmBlankFile = 1010,
    cmAsmAssistant = 1020,
    cmReopenFile1 = 1030,
    cmReopenFile2 = 1031,
    cmReopenFile3 = 1032,
    cmReopenFile4 = 1033,
    cmReopenFile5 = 1034,
    cmPrimaryFile = 1310,
    cmClearPrimaryFile = 1320,
    cmParameters = 1330,
    cmAssemblerOptions = 1410,
    cmDirectories = 1420,
    cmEnvironmentOptions = 1430,
    cmErrorInformation = 1510,
    cmHelpContents = 1610,
    cmHelpClosed = 1620,
    cmUsingHelp = 1630,
    cmIntegerOpcodes = 1640,
    cmFloatOpcodes = 1650,
    cmAbout = 1660,
    cmFindFileWindow = 2000,
    cmErrorWindowClosed = 2010,
    cmHelpTopic = 2020,
    cmScreenCapture = 2030,
    // A source window asks for the opcode help of a word; infoPtr points
    // to the word (a std::string) for the time of the message.
    cmOpcodeHelp = 2040,
    // The start-up dialog's buttons for the recovery file of the focused line.
    cmRecoverFile = 2050,
    cmDeleteRecoveryFile = 2060,
    cmSkipRecoveryFile = 2070,
    // A debugger window tells that it closed; infoPtr points to it.
    cmDebugWindowClosed = 2080,
    // The debugger has something to tell or ask, posted from its idle work.
    cmDebugAttention = 2090,
};

} // namespace kestrel
