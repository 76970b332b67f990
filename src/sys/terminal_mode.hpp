#pragma once
// The one raw mode of the terminal: keys arrive one by one, unechoed and
// without the terminal acting on any of them (Ctrl+C, Ctrl+Z, Ctrl+S, Ctrl+V
// are keys like the others). It lives here, below the terminal library,
// because the platform layer's own key wait needs it too.

#include <termios.h>

namespace kestrel {

enum class TerminalOutput {
    Processed, // output as the shell had it (a line feed still returns the carriage)
    Raw,       // output passed through untouched
};

// The raw settings made from the settings found.
termios RawTerminalSettings(const termios& normal, TerminalOutput output);

// Takes a terminal into raw mode and puts the settings it found back when it
// goes. Does nothing when the descriptor is no terminal.
class RawTerminalMode {
public:
    explicit RawTerminalMode(int fd, TerminalOutput output = TerminalOutput::Processed);
    ~RawTerminalMode();
    RawTerminalMode(const RawTerminalMode&) = delete;
    RawTerminalMode& operator=(const RawTerminalMode&) = delete;

    bool Active() const { return active_; }
    // The settings found, to be put back.
    const termios& Normal() const { return normal_; }

private:
    int fd_;
    termios normal_{};
    bool active_ = false;
};

} // namespace kestrel
