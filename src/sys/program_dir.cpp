#include "sys/program_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestrel {

namespace {

namespace fs = std::filesystem;

std::string WithTrailingSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

std::string AbsoluteDirectory(const fs::path& directory) {
    std::error_code error;
    const auto absolute = fs::absolute(directory, error);
    if (error) return WithTrailingSlash(directory.string());
    return WithTrailingSlash(absolute.lexically_normal().string());
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string{value};
}

// The XDG base directory rules: a relative XDG_CONFIG_HOME is ignored.
std::string UserConfigDir(const ProgramDirPlaces& places) {
    if (places.xdgConfigHome && places.xdgConfigHome->starts_with('/')) return WithTrailingSlash(*places.xdgConfigHome);
    if (places.home) return WithTrailingSlash(*places.home) + ".config/";
    // No home at all: the settings still need a place the user can find.
    return AbsoluteDirectory(".") + ".config/";
}

} // namespace

ProgramDirPlaces CurrentProgramDirPlaces() {
    return {Environment("KESTREL_HOME"), Environment("XDG_CONFIG_HOME"), Environment("HOME"), ExecutableDir()};
}

std::string ExecutableDir() {
    std::error_code error;
    const auto executable = fs::canonical("/proc/self/exe", error);
    if (error) {
        // Without /proc the best remaining guess is where the program was started.
        return AbsoluteDirectory(".");
    }
    return WithTrailingSlash(executable.parent_path().string());
}

std::string InstalledDataDir(const std::string& executableDir) {
    const std::string marker{kInstallationMarker};
    // A build tree (or a program directory copied whole) keeps its data
    // beside the executable; only without it is a share folder looked for,
    // so a stray installation elsewhere never changes a build tree.
    if (IsRegularFile(executableDir + marker)) return {};
    const std::string dataDir = AbsoluteDirectory(fs::path(executableDir) / ".." / "share" / "kestrel");
    return IsRegularFile(dataDir + marker) ? dataDir : std::string{};
}

std::string ChooseProgramDir(const ProgramDirPlaces& places) {
    if (places.kestrelHome) return AbsoluteDirectory(*places.kestrelHome);
    // An installed bin/ is shared and usually not writable: the user's own
    // settings live in the user's configuration folder instead.
    if (!InstalledDataDir(places.executableDir).empty()) return UserConfigDir(places) + "kestrel/";
    return places.executableDir;
}

std::string GetProgramDir() { return PrepareProgramDir(CurrentProgramDirPlaces()); }

std::string PrepareProgramDir(const ProgramDirPlaces& places) {
    std::string directory = ChooseProgramDir(places);
    if (!places.kestrelHome && directory != places.executableDir) {
        std::error_code error;
        if (fs::create_directories(directory, error))
            fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    return directory;
}

std::string FindProgramFile(const std::string& programDir, std::string_view name) {
    return FindProgramFile(programDir, name, ExecutableDir());
}

std::string FindProgramFile(const std::string& programDir, std::string_view name, const std::string& executableDir) {
    const std::string inProgramDir = programDir + std::string{name};
    if (IsRegularFile(inProgramDir)) return inProgramDir;
    const std::string dataDir = InstalledDataDir(executableDir);
    if (dataDir.empty()) return inProgramDir;
    for (const std::string& folder : {executableDir, dataDir}) {
        std::string path = folder + std::string{name};
        if (IsRegularFile(path)) return path;
    }
    return inProgramDir;
}

} // namespace kestrel
