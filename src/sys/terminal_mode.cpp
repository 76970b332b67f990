/*
 * Derives raw settings from the ones found and applies them while a RawTerminalMode lives; the
 * destructor restores only a change that succeeded.
 */
#include "sys/terminal_mode.hpp"

#include <unistd.h>

namespace kestrel {

termios RawTerminalSettings(const termios& normal, TerminalOutput output) {
    termios raw = normal;
    ::cfmakeraw(&raw);
    // A read then waits for at least one byte, with no timeout.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (output == TerminalOutput::Processed) raw.c_oflag = normal.c_oflag;
    return raw;
}

RawTerminalMode::RawTerminalMode(int fd, TerminalOutput output) : fd_(fd) {
    if (::isatty(fd) != 1 || ::tcgetattr(fd, &normal_) != 0) return;
    const termios raw = RawTerminalSettings(normal_, output);
    active_ = ::tcsetattr(fd, TCSANOW, &raw) == 0;
}

RawTerminalMode::~RawTerminalMode() {
    if (active_) ::tcsetattr(fd_, TCSANOW, &normal_);
}

} // namespace kestrel
