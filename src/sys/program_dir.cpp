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

std::string ExecutableDirectory() {
    std::error_code error;
    const auto executable = fs::canonical("/proc/self/exe", error);
    if (error) {
        // Without /proc the best remaining guess is where the program was started.
        return AbsoluteDirectory(".");
    }
    return WithTrailingSlash(executable.parent_path().string());
}

} // namespace

std::string GetProgramDir() {
    const char* home = std::getenv("KESTREL_HOME");
    if (home != nullptr && *home != '\0') return AbsoluteDirectory(home);
    return ExecutableDirectory();
}

} // namespace kestrel
