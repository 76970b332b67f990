#pragma once
// The DOS shell command: the user's own shell on the same terminal, after
// the application's banner, and back to a fully redrawn screen on exit.

namespace tv {
class TApplication;
}

namespace kestrel {

// Leaves the screen, clears it, writes the application's shell message, runs the shell
// and waits for it, then takes the screen back. A shell that cannot be
// started is reported as any other program would be.
void RunDosShell(tv::TApplication& app);

} // namespace kestrel
