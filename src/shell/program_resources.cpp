/*
 * Keeps the one opened resource file in a function-local holder until CloseResourceFile resets it;
 * ResourceFile hands out the raw pointer.
 */
#include "shell/program_resources.hpp"

#include <filesystem>

#include "core/program_files.hpp"
#include "sys/program_dir.hpp"

namespace kestrel {
namespace {

std::unique_ptr<tv::TResourceFile>& Holder() {
    static std::unique_ptr<tv::TResourceFile> file;
    return file;
}

} // namespace

tv::TResourceFile* ResourceFile() { return Holder().get(); }

int OpenResourceFile(std::string_view programDir) {
    int status = tv::stInitError;
    const std::string name{kResourceFileName};
    // The bare name is tried before the found path. Missing files are skipped, and when none
    // opens, the status of the last file that failed is returned.
    for (const std::string& path : {name, FindProgramFile(std::string(programDir), name)}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto file = std::make_unique<tv::TResourceFile>(path);
        status = file->Status();
        if (status == tv::stOk) {
            Holder() = std::move(file);
            return status;
        }
    }
    return status;
}

void CloseResourceFile() { Holder().reset(); }

} // namespace kestrel
