#pragma once
// What someone may have put at a name the program writes: a symbolic link
// to a file of theirs, or a named pipe that nobody reads. Tests plant one
// and then check the victim, the pipe and what else is in the directory.

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kestrel::testing {

enum class Planted { Nothing, LinkToVictim, Pipe };

// False when the thing could not be made.
inline bool Plant(Planted what, const std::string& at, const std::string& victim) {
    std::error_code error;
    switch (what) {
    case Planted::Nothing: return true;
    case Planted::LinkToVictim: std::filesystem::create_symlink(victim, at, error); return !error;
    case Planted::Pipe: return ::mkfifo(at.c_str(), 0600) == 0;
    }
    return false;
}

// Every name in the directory, temporary files included, sorted.
inline std::vector<std::string> SortedNames(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kestrel::testing
