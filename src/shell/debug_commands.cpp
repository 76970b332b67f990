// The Debug menu's commands: the debugger's own, and its windows.

#include "core/commands.hpp"
#include "shell/main_app.hpp"

namespace kestrel {

// Answers true for the debugger's commands and the debug windows' commands, so that HandleCommand
// can clear the event; any other command answers false.
bool TMainApp::HandleDebugCommand(uint16_t command) {
    switch (command) {
    case cmDebugStart: debugger_.StartOrContinue(); return true;
    case cmStepInto: debugger_.StepInto(); return true;
    case cmStepOver: debugger_.StepOver(); return true;
    case cmRunToCursor: debugger_.RunToCursor(); return true;
    case cmToggleBreakpoint: debugger_.ToggleBreakpoint(); return true;
    case cmProgramReset: debugger_.Reset(); return true;
    case cmDebugAttention: debugger_.Attend(); return true;
    // The user screen goes through the debug windows, not through the debugger.
    case cmUserScreen: debugWindows_.ShowUserScreen(); return true;
    // Each window command maps to its own DebugWindowKind.
    case cmRegistersWindow: debugWindows_.Open(DebugWindowKind::Registers); return true;
    case cmMemoryWindow: debugWindows_.Open(DebugWindowKind::Memory); return true;
    case cmStackWindow: debugWindows_.Open(DebugWindowKind::Stack); return true;
    case cmFpuWindow: debugWindows_.Open(DebugWindowKind::Fpu); return true;
    case cmOutputWindow: debugWindows_.Open(DebugWindowKind::Output); return true;
    default: return false;
    }
}

} // namespace kestrel
