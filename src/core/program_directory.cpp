#include "core/program_directory.hpp"

#include "core/program_files.hpp"
#include "sys/program_dir.hpp"

namespace kestrel {

std::string ProgramDirectory() {
    if (const std::string* directory = LinkSlot<const std::string>::Current()) return *directory;
    return GetProgramDir();
}

std::string SettingsPath() { return SettingsPathIn(ProgramDirectory()); }

std::string SettingsPathIn(const std::string& programDirectory) {
    return programDirectory + std::string{kSettingsFileName};
}

} // namespace kestrel
