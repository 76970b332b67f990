/*
 * Gives the debugger benchmarks a scratch directory, named by process id and removed with its
 * contents on destruction. Sources are assembled there with nasm into a .COM file and a listing
 * read back as text, and assembled programs are started under the build's kestrel-dos.
 */
#include "debug_bench.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kestrel::debug_bench {

ScratchDirectory::ScratchDirectory()
    : path_(std::filesystem::temp_directory_path() / ("bench_debug_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::optional<AssembledProgram> Assemble(const std::filesystem::path& dir, std::string_view name,
                                         std::string_view source) {
    const std::string base = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the source is flushed before
    // nasm reads it.
    std::ofstream(base + ".asm") << source;
    const std::string command =
        "nasm -f bin -l '" + base + ".lst' -o '" + base + ".com' '" + base + ".asm' >/dev/null 2>&1";
    // Any nonzero shell status gives empty, and the listing is then never read.
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::stringstream listing;
    listing << std::ifstream(base + ".lst").rdbuf();
    return AssembledProgram{base + ".com", listing.str()};
}

std::string DosMachine() { return std::string(KESTREL_PROGRAM_DIR) + "/kestrel-dos"; }

std::unique_ptr<DebugSession> StartSession(const AssembledProgram& program, std::string& error) {
    return DebugSession::Start(DebugLaunch{DosMachine(), program.com, {}}, error);
}

} // namespace kestrel::debug_bench
