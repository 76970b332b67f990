/*
 * Runs the user's shell through the current child runner between suspending and resuming the
 * application, then reports any failure to start it.
 */
#include "run/dos_shell.hpp"

#include "run/child_runner.hpp"
#include "run/spawn_error.hpp"
#include "sys/user_shell.hpp"
#include "tv/app/application.hpp"

#include <cstdio>
#include <string>

namespace kestrel {

void RunDosShell(tv::TApplication& app) {
    const std::string argv[] = {UserShell()};
    ChildRunner& runner = CurrentChildRunner();
    app.Suspend();
    runner.ClearScreen();
    app.WriteShellMsg();
    // Puts the shell message out before the child writes to the same terminal.
    std::fflush(stdout);
    const SpawnResult result = runner.Spawn(argv);
    app.Resume();
    if (result.result != 0) ReportSpawnError(result.result, result.kitError);
}

} // namespace kestrel
