#pragma once
// The terminal's settings while a program runs on the main screen: keys
// arrive one by one in raw mode (when standard input is the terminal), and
// output is passed through untouched (when standard output is). The settings
// found at the start come back when the session ends, and from the signal
// handlers when the process stops, crashes or is suspended.

#include <termios.h>

namespace term {

class TerminalSession {
public:
    TerminalSession(int inputFd, int outputFd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool InputIsTerminal() const { return inputIsTerminal_; }
    bool OutputIsTerminal() const { return outputIsTerminal_; }

    // Puts the settings back as they were found (and again into the
    // program's settings with Apply).
    void Restore();
    void Apply();

    // Both of these only use calls that are safe in a signal handler, on the
    // session alive at the time.
    static void RestoreFromSignal();
    static void ApplyFromSignal();

private:
    bool inputIsTerminal_;
    bool outputIsTerminal_;
};

} // namespace term
