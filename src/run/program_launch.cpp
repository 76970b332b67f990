/*
 * Builds the argument vector for starting a program. A .COM file, matched in any letter case, gets
 * the DOS machine from the program directory in front of it. When that machine is missing, argv
 * stays empty and the machine's path is recorded instead.
 */
#include "run/program_launch.hpp"

#include "sys/paths.hpp"
#include "sys/program_dir.hpp"
#include "util/file_exists.hpp"
#include "util/letter_case.hpp"

namespace kestrel {

namespace {

bool IsDosProgram(const std::string& path) { return UpperCase(std::string{ExtensionPart(path)}) == ".COM"; }

} // namespace

LaunchPlan PlanLaunch(const std::string& programPath, const std::vector<std::string>& arguments,
                      const std::string& programDir) {
    LaunchPlan plan;
    if (IsDosProgram(programPath)) {
        const std::string machine = FindProgramFile(programDir, kDosMachineFileName);
        // An empty argv is returned here, so callers must check missingDosMachine before spawning.
        if (!FileExists(machine)) {
            plan.missingDosMachine = machine;
            return plan;
        }
        plan.argv.push_back(machine);
    }
    plan.argv.push_back(programPath);
    // For example, GAME.COM with arguments a and b gives machine, GAME.COM, a, b.
    plan.argv.insert(plan.argv.end(), arguments.begin(), arguments.end());
    return plan;
}

} // namespace kestrel
