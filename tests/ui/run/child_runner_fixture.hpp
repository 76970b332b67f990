#pragma once
// Helpers of the assemble, error window and run tests: a child runner that
// records what would be started (and really runs the command interpreter,
// so that assemblies use the real assembler), and the files of a test.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assemble/batch_file.hpp"
#include "run/child_runner.hpp"
#include "sys/quiet_spawn.hpp"

namespace kestrel::test {

class RecordingRunner : public ChildRunner {
public:
    void ClearScreen() override { steps.push_back("clear"); }
    SpawnResult Spawn(std::span<const std::string> argv) override {
        steps.push_back("spawn");
        spawned.emplace_back(argv.begin(), argv.end());
        if (runInterpreter && !argv.empty() && argv[0] == kCommandInterpreter) return SpawnAndWait(argv);
        return answer;
    }
    void WaitForKey() override {
        steps.push_back("key");
        ++keyWaits;
    }
    SpawnResult SpawnQuietly(std::span<const std::string> argv) override {
        steps.push_back("quiet");
        spawned.emplace_back(argv.begin(), argv.end());
        if (whileQuiet) whileQuiet();
        if (runInterpreter && !argv.empty() && argv[0] == kCommandInterpreter) return kestrel::SpawnQuietly(argv);
        return answer;
    }

    // Spawns other than the command interpreter's.
    std::vector<std::vector<std::string>> Programs() const {
        std::vector<std::vector<std::string>> programs;
        for (const auto& argv : spawned)
            if (argv.empty() || argv[0] != kCommandInterpreter) programs.push_back(argv);
        return programs;
    }

    std::vector<std::vector<std::string>> spawned;
    std::vector<std::string> steps; // "clear", "spawn", "key" and "quiet", in order
    // Runs as a quiet child starts, to look at the screen meanwhile.
    std::function<void()> whileQuiet;
    int keyWaits = 0;
    SpawnResult answer;
    bool runInterpreter = true;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace kestrel::test
