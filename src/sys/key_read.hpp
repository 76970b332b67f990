#pragma once
// Reading one key press from a terminal in raw mode, all of it: the bytes of
// an escape sequence arrive together, and whatever follows it within a few
// milliseconds is swallowed with it, so that nothing of the key is left for
// the next reader. A key without an escape is answered at once.

namespace kestrel {

// Waits up to timeoutMs (-1: for ever) for a key and reads it. False when no
// key came in time, the terminal is gone, or cancelFd (unless -1) became
// readable first.
bool ReadKeyPress(int fd, int timeoutMs, int cancelFd = -1);

} // namespace kestrel
