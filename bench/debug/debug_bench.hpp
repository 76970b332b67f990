#pragma once
// What the debugger's benchmarks share: the programs they debug, assembled
// with nasm into a scratch directory when the executable starts, and the
// DOS machine that runs them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "debug/debug_session.hpp"

namespace kestrel::debug_bench {

struct AssembledProgram {
    std::string com;     // the .COM file
    std::string listing; // the assembler's listing, as text
};

// A directory of its own under the system's temporary one, removed with
// everything in it at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Assembles `source` as NAME.asm into `dir` with its listing; empty when
// nasm failed.
std::optional<AssembledProgram> Assemble(const std::filesystem::path& dir, std::string_view name,
                                         std::string_view source);

// The DOS machine beside the benchmark: the build's program directory.
std::string DosMachine();

// Starts `program` under the debugger; empty with the reason in `error`.
std::unique_ptr<DebugSession> StartSession(const AssembledProgram& program, std::string& error);

// Each registers its benchmarks over the programs it assembles into `dir`;
// false with the reason in `error` when one would not assemble.
bool RegisterStepBenchmarks(const std::filesystem::path& dir, std::string& error);
bool RegisterListingBenchmarks(const std::filesystem::path& dir, std::string& error);
bool RegisterRunBenchmarks(const std::filesystem::path& dir, std::string& error);

} // namespace kestrel::debug_bench
