#pragma once
// Signals while a program runs on the main screen in a terminal session
// (see terminal_session.hpp). Requests to stop (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) are passed on so that the program ends cleanly; a suspend
// (SIGTSTP) restores the terminal first and takes the program's settings
// back on SIGCONT; a crash restores the terminal before the process dies.

#include <atomic>

namespace term {

using StopHandler = void (*)(int signal);

void InstallSessionSignals(StopHandler onStop);

// Whether the terminal sends mouse reports now (kPointerReportsOn): a
// suspend or a crash turns them off with the rest of the settings, and a
// resume turns them back on. Whoever turns the reports on says so here first.
void NotePointerReports(bool on);

// Set by the handlers, cleared by whoever redraws: the terminal was resized
// or the process resumed, so the screen must be drawn whole.
std::atomic<bool>& RedrawRequested();

} // namespace term
