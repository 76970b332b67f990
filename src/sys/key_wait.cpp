#include "sys/key_wait.hpp"

#include <fcntl.h>

#include "sys/file_descriptor.hpp"
#include "sys/key_read.hpp"
#include "sys/terminal_mode.hpp"

namespace kestrel {

void WaitForKeyPress(int endRequestFd) {
    const FileDescriptor terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!terminal.valid()) return;
    // Ctrl+C is a key like any other here, not a signal to the waiting program.
    const RawTerminalMode raw(terminal.get());
    if (raw.Active()) ReadKeyPress(terminal.get(), -1, endRequestFd);
}

} // namespace kestrel
