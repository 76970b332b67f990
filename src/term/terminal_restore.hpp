#pragma once
// Giving the terminal back whatever happens: the full-screen back end arms a
// restore that is safe to run from a signal handler, and fatal signals run it
// before the program dies, so a crash report lands on a sane terminal.

#include <termios.h>

#include <string_view>

namespace term {

// Called from the fatal-signal handler once the terminal is restored, with
// the signal number. Must be async-signal-safe. When it returns, the signal
// is raised again with its default action (core dump or termination).
using FatalSignalHook = void (*)(int signal);

// Restores the terminal now if a full-screen back end holds it: main screen,
// visible cursor, mouse off, the termios it found. Async-signal-safe; does
// nothing when nothing is held or it already ran.
void RestoreTerminalNow();

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP and
// SIGQUIT (on an alternate stack, so a stack overflow is caught too).
void InstallFatalSignalHandlers();
void SetFatalSignalHook(FatalSignalHook hook);

// For the full-screen back end: what RestoreTerminalNow gives back.
void ArmTerminalRestore(int fd, const termios& normalMode);
// Stops RestoreTerminalNow from acting; true when it was armed (and had not run).
bool DisarmTerminalRestore();
// Bytes RestoreTerminalNow writes before leaving the full screen: the
// terminal's own colours, where the back end changed them. False (and
// nothing kept) when longer than the room kept for them.
bool SetRestorePrefix(std::string_view bytes);

} // namespace term
