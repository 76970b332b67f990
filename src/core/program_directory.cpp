#include "core/program_directory.hpp"

#include "core/program_files.hpp"
#include "sys/program_dir.hpp"

namespace kestrel {
namespace {

const std::string*& Current() {
    static const std::string* current = nullptr;
    return current;
}

} // namespace

std::string ProgramDirectory() {
    if (const std::string* directory = Current()) return *directory;
    return GetProgramDir();
}

std::string SettingsPath() { return SettingsPathIn(ProgramDirectory()); }

std::string SettingsPathIn(const std::string& programDirectory) {
    return programDirectory + std::string{kSettingsFileName};
}

ProgramDirectoryScope::ProgramDirectoryScope(const std::string& directory) : previous_(Current()) {
    Current() = &directory;
}

ProgramDirectoryScope::~ProgramDirectoryScope() { Current() = previous_; }

} // namespace kestrel
