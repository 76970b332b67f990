/*
 * Lists every numeric entry under /proc, reads each process's state and parent from its stat file,
 * and keeps only processes that have not ended. DescendantsOf takes that one snapshot and walks it
 * from the given pid, using a stack of parents still to visit, collecting each child whose parent
 * matches. ProcessAlive reads a single stat file the same way. A process that exits between the
 * listing and the read is simply not found.
 */
#include "support/terminal/process_tree.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace harness {
namespace {

struct ProcessStat {
    char state = '?';
    pid_t parent = 0;
};

// Fields 3 and 4 of /proc/PID/stat, after the command name in parentheses
// (which may itself hold blanks and parentheses).
bool ReadStat(pid_t pid, ProcessStat& stat) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    // The last ')' is used because the name before it may hold ')'. For "123 (a b) S 1 ...", close
    // is 8, the state is at index 10 ('S') and the parent number starts at index 12.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    stat.state = line[close + 2];
    stat.parent = static_cast<pid_t>(std::strtol(line.c_str() + close + 4, nullptr, 10));
    return true;
}

bool Ended(char state) { return state == 'Z' || state == 'X'; }

} // namespace

std::vector<pid_t> DescendantsOf(pid_t pid) {
    std::vector<std::pair<pid_t, pid_t>> processes; // pid, parent
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Names such as "self" are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto child = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
        ProcessStat stat;
        // Processes whose stat cannot be read, and zombies, are left out of the snapshot, so their
        // children are never reached through them.
        if (ReadStat(child, stat) && !Ended(stat.state)) processes.emplace_back(child, stat.parent);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> parents{pid};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const auto& [child, itsParent] : processes)
            if (itsParent == parent) {
                found.push_back(child);
                parents.push_back(child);
            }
    }
    return found;
}

bool ProcessAlive(pid_t pid) {
    ProcessStat stat;
    return ReadStat(pid, stat) && !Ended(stat.state);
}

} // namespace harness
