#include "run/spawn_program.hpp"

#include "core/program_directory.hpp"
#include "run/child_runner.hpp"
#include "run/missing_dos_machine.hpp"
#include "run/program_launch.hpp"
#include "run/spawn_error.hpp"
#include "tv/app/program.hpp"

#include <cstdio>

namespace kestrel {

std::uint16_t SpawnProgram(const std::string& programPath, const std::vector<std::string>& arguments, bool waitForKey,
                           const std::string& waitMessage) {
    const LaunchPlan plan = PlanLaunch(programPath, arguments, ProgramDirectory());
    if (!plan.missingDosMachine.empty()) {
        // Nothing runs, so the screen stays and no key is waited for; the
        // user learns which file is missing and where it was looked for.
        ReportMissingDosMachine(plan.missingDosMachine);
        return 0;
    }
    ChildRunner& runner = CurrentChildRunner();
    tv::TProgram* const app = tv::TProgram::Application;

    if (app != nullptr) app->Suspend();
    runner.ClearScreen();
    std::fflush(stdout);
    const SpawnResult result = runner.Spawn(plan.argv);
    // Nobody is there to press the key when the IDE is ending.
    if (waitForKey && !result.cutShort) {
        // Below whatever the child left on the screen.
        std::fputs((waitMessage + "\r\n").c_str(), stdout);
        std::fflush(stdout);
        runner.WaitForKey();
    }
    if (app != nullptr) app->Resume();

    if (result.result != 0) ReportSpawnError(result.result, result.kitError);
    return result.exitWord;
}

} // namespace kestrel
