/*
 * Passes requests to stop to the handler the program gives, and keeps the terminal usable across
 * crashes, suspends and resizes. The handlers share three atomics: the stop handler, the redraw
 * flag and whether mouse reports are on. A crash or a suspend first has TerminalSession restore
 * the terminal, then writes the reset sequences. A continue reapplies the program's settings,
 * turns mouse reports back on if they were noted, and asks for a whole redraw.
 */
#include "term/session_signals.hpp"

#include <signal.h>
#include <unistd.h>

#include "sys/file_descriptor.hpp"
#include "term/signal_ending.hpp"
#include "term/terminal_sequences.hpp"
#include "term/terminal_session.hpp"

namespace term {

namespace {

// Null until InstallSessionSignals stores a handler; OnStop then does nothing.
std::atomic<StopHandler> g_onStop{nullptr};
std::atomic<bool> g_redraw{false};
std::atomic<bool> g_pointerReports{false};

// Normal colours, a visible cursor and no mouse reports for the shell.
void ShowCursor() {
    // Reports are switched off only when noted as on, so a session that never used the mouse gets
    // no extra bytes.
    if (g_pointerReports.load()) {
        static_cast<void>(kestrel::WriteAll(STDOUT_FILENO, kPointerReportsOff));
    }
    static_cast<void>(kestrel::WriteAll(STDOUT_FILENO, kResetPen));
    static_cast<void>(kestrel::WriteAll(STDOUT_FILENO, kShowCursor));
}

void OnStop(int signal) {
    if (const StopHandler handler = g_onStop.load()) {
        handler(signal);
    }
}

// The mask is empty, so no other signal is blocked while the handler runs; the previous action is
// not kept.
void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void OnCrash(int signal) {
    TerminalSession::RestoreFromSignal();
    ShowCursor();
    raise(signal); // the handler was reset: the default action follows
}

void OnResize(int) { g_redraw.store(true); }

void OnSuspend(int) {
    TerminalSession::RestoreFromSignal();
    ShowCursor();
    RaiseWithDefaultAction(SIGTSTP);
}

void OnContinue(int) {
    // RaiseWithDefaultAction left SIGTSTP on its default action; without this a second suspend
    // would stop the process without restoring the terminal.
    Install(SIGTSTP, OnSuspend, 0);
    TerminalSession::ApplyFromSignal();
    if (g_pointerReports.load()) {
        static_cast<void>(kestrel::WriteAll(STDOUT_FILENO, kPointerReportsOn));
    }
    g_redraw.store(true);
}

} // namespace

std::atomic<bool>& RedrawRequested() { return g_redraw; }

void NotePointerReports(bool on) { g_pointerReports.store(on); }

void InstallSessionSignals(StopHandler onStop) {
    g_onStop.store(onStop);
    // SA_RESTART makes an interrupted read or write resume instead of failing with EINTR.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        Install(signal, OnStop, SA_RESTART);
    }
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        Install(signal, OnCrash, SA_RESETHAND);
    }
    Install(SIGWINCH, OnResize, SA_RESTART);
    Install(SIGTSTP, OnSuspend, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    // Ignored, so a write to a closed output fails with EPIPE instead of ending the process.
    Install(SIGPIPE, SIG_IGN, 0);
}

} // namespace term
