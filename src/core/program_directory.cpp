#include "core/program_directory.hpp"

#include "core/program_files.hpp"
#include "sys/program_dir.hpp"

namespace kestrel {

// The platform tells an installation by the resource file it holds.
static_assert(kInstallationMarker == kResourceFileName);

std::string ProgramDirectory() {
    if (const std::string* directory = LinkSlot<const std::string>::Current()) return *directory;
    return GetProgramDir();
}

std::string SettingsPath() { return SettingsPathIn(ProgramDirectory()); }

std::string SettingsPathIn(const std::string& programDirectory) {
    return programDirectory + std::string{kSettingsFileName};
}

} // namespace kestrel
