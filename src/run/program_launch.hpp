#pragma once
// How a program file is started on this system. A DOS .COM program is run
// by the DOS machine in the program directory:
//   <ProgramDir>kestrel-dos PROGRAM.COM [command tail]
// Any other file is started as it stands.

#include <string>
#include <vector>

#include "core/program_files.hpp"

namespace kestrel {

struct LaunchPlan {
    std::vector<std::string> argv;
    // When not empty, the program cannot start: the path of the DOS machine
    // it needs, which is not there.
    std::string missingDosMachine;
};

// arguments follow the program; for a DOS program the DOS machine makes its
// command tail of them (a blank, then the arguments joined by blanks).
LaunchPlan PlanLaunch(const std::string& programPath, const std::vector<std::string>& arguments,
                      const std::string& programDir);

} // namespace kestrel
