#pragma once
// Runs a helper program (tmux, for example) to its end and collects its output.

#include <string>
#include <vector>

namespace harness {

struct CommandResult {
    int exitCode = -1;  // -1 when it could not run or was killed
    std::string output; // standard output and standard error together
};

CommandResult RunCommand(const std::vector<std::string>& argv);
// Whether a program of that name is found in PATH.
bool ProgramInPath(const std::string& name);

} // namespace harness
