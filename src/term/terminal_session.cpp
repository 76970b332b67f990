/*
 * Saves the terminal settings found at construction in file-scope globals, where the signal
 * handlers can reach them. It derives the program's settings from them and applies them: raw input
 * from RawTerminalSettings, with raw output too when output is the same device, or only OPOST
 * cleared on a separate output terminal. Restore, Apply and their signal variants all come down to
 * tcsetattr on each saved descriptor, and each does nothing unless g_active is set. The
 * constructor resets the globals, so they hold the settings of the session constructed last.
 */
#include "term/terminal_session.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "sys/terminal_mode.hpp"

namespace term {

namespace {

// What the live session changed, kept where a signal handler can reach it.
struct SavedTerminal {
    // -1 leaves this terminal alone, because SetAttributes skips it.
    int fd = -1;
    termios original{};
    termios program{};
};

SavedTerminal g_input;
SavedTerminal g_output; // used when the output is another terminal than the input
std::atomic<bool> g_active{false};

// TCSADRAIN waits until queued output has been written, so bytes already sent still go out under
// the settings they were written for.
void SetAttributes(const SavedTerminal& terminal, bool programSettings) {
    if (terminal.fd >= 0) {
        tcsetattr(terminal.fd, TCSADRAIN, programSettings ? &terminal.program : &terminal.original);
    }
}

// Compares st_rdev, the terminal's device number, so two descriptors open on the same tty count as
// one.
bool SameDevice(int a, int b) {
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

} // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd)
    : inputIsTerminal_(isatty(inputFd) == 1), outputIsTerminal_(isatty(outputFd) == 1) {
    g_input = {};
    g_output = {};
    if (inputIsTerminal_ && tcgetattr(inputFd, &g_input.original) == 0) {
        g_input.fd = inputFd;
        // Input and output on one tty share one set of settings, so the output flags are set here;
        // otherwise the input terminal keeps its output processing.
        const bool rawOutput = outputIsTerminal_ && SameDevice(inputFd, outputFd);
        g_input.program = kestrel::RawTerminalSettings(
            g_input.original, rawOutput ? kestrel::TerminalOutput::Raw : kestrel::TerminalOutput::Processed);
    }
    // Output gets its own saved settings only when it is a different terminal or input was not
    // taken. For example, with input from a file and output on a tty, this is the only change
    // made.
    if (outputIsTerminal_ && (g_input.fd < 0 || !SameDevice(inputFd, outputFd)) &&
        tcgetattr(outputFd, &g_output.original) == 0) {
        g_output.fd = outputFd;
        g_output.program = g_output.original;
        // Clearing OPOST turns off output processing, such as turning "\n" into "\r\n".
        g_output.program.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    // Set before Apply, which does nothing while g_active is false.
    g_active.store(true);
    Apply();
}

TerminalSession::~TerminalSession() {
    Restore();
    // Restore runs while g_active is still true, since it does nothing once g_active is false.
    g_active.store(false);
    g_input = {};
    g_output = {};
}

void TerminalSession::Restore() { RestoreFromSignal(); }

void TerminalSession::Apply() { ApplyFromSignal(); }

void TerminalSession::RestoreFromSignal() {
    if (g_active.load()) {
        SetAttributes(g_input, false);
        SetAttributes(g_output, false);
    }
}

void TerminalSession::ApplyFromSignal() {
    if (g_active.load()) {
        SetAttributes(g_input, true);
        SetAttributes(g_output, true);
    }
}

} // namespace term
