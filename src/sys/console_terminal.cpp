/*
 * Opens /dev/tty without making it the controlling terminal, and falls back to the standard
 * streams for both sides when that open fails.
 */
#include "sys/console_terminal.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace kestrel {

ConsoleTerminal::ConsoleTerminal() : tty_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}

int ConsoleTerminal::Input() const { return tty_.valid() ? tty_.get() : STDIN_FILENO; }

int ConsoleTerminal::Output() const { return tty_.valid() ? tty_.get() : STDOUT_FILENO; }

bool ConsoleTerminal::IsTerminal() const { return ::isatty(Input()) == 1 && ::isatty(Output()) == 1; }

} // namespace kestrel
