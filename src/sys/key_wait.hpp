#pragma once
// Waiting for one key press on the terminal while no full-screen program
// holds it (after a child program, before the screen comes back).

namespace kestrel {

// Reads one key from the controlling terminal, with echo and line editing
// off for the moment, and swallows the rest of its escape sequence so that
// nothing of it is left for the next reader. Answers at once when there is
// no terminal or it has been closed, and, without reading a key, when
// endRequestFd (unless -1) is or becomes readable: the caller was asked to
// end and nobody waits for its answer.
void WaitForKeyPress(int endRequestFd = -1);

} // namespace kestrel
