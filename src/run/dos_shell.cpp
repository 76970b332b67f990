#include "run/dos_shell.hpp"

#include "run/child_runner.hpp"
#include "run/spawn_error.hpp"
#include "tv/app/application.hpp"

#include <cstdio>
#include <cstdlib>

namespace kestrel {

std::string UserShell() {
    const char* shell = std::getenv("SHELL");
    return shell != nullptr && *shell != '\0' ? std::string{shell} : std::string{"/bin/sh"};
}

void RunDosShell(tv::TApplication& app) {
    const std::string argv[] = {UserShell()};
    ChildRunner& runner = CurrentChildRunner();
    app.Suspend();
    runner.ClearScreen();
    app.WriteShellMsg();
    std::fflush(stdout);
    const SpawnResult result = runner.Spawn(argv);
    app.Resume();
    if (result.result != 0)
        ReportSpawnError(result.result, result.kitError);
}

} // namespace kestrel
