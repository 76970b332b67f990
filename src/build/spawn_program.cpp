/*
 * Runs an external program while the IDE's screen is away. It suspends the application, clears the
 * screen, then spawns the child, or builds a failure result when the launch plan refused. It can
 * wait for a key under the child's output, then resumes the application, reports any spawn error
 * and returns the child's exit word.
 */
#include "build/spawn_program.hpp"

#include "build/build_context.hpp"
#include "build/child_runner.hpp"
#include "build/program_launch.hpp"
#include "build/spawn_error.hpp"
#include "tv/app/program.hpp"

#include <cstdio>

namespace kestrel {

std::uint16_t SpawnProgram(const std::string& programPath, const std::vector<std::string>& arguments,
                           bool waitForKey, const std::string& waitMessage) {
    const LaunchPlan plan = PlanLaunch(programPath, arguments, ProgramDirectory());
    ChildRunner& runner = CurrentChildRunner();
    tv::TProgram* const app = tv::TProgram::Application;

    // Each step checks for an application object, so tools and tests without one can still spawn.
    if (app != nullptr)
        app->Suspend();
    runner.ClearScreen();
    std::fflush(stdout);
    // A refused plan never starts a child; StartFailure gives a result that goes down the same
    // reporting path.
    const SpawnResult result = plan.refusal ? StartFailure(*plan.refusal, programPath) : runner.Spawn(plan.argv);
    // Nobody is there to press the key when the IDE is ending.
    if (waitForKey && !result.cutShort) {
        // Below whatever the child left on the screen.
        std::fputs((waitMessage + "\r\n").c_str(), stdout);
        std::fflush(stdout);
        runner.WaitForKey();
    }
    // Resuming comes after the key wait, so the child's output and the message stay visible until
    // the key is pressed.
    if (app != nullptr)
        app->Resume();

    // The error is reported only after the screen is back, and only for a non-zero result.
    if (result.result != 0)
        ReportSpawnError(result.result, result.kitError);
    return result.exitWord;
}

} // namespace kestrel
