#pragma once
// Runs a program in a machine on a fake console, inside a fresh directory
// that serves as drive C:, with a watchdog so that a failing test ends.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/machine.hpp"
#include "unit/dos/support/fake_console.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {

struct RunOutcome {
    ProgramExit exit;
    bool timedOut = false;
};

class MachineRunner {
public:
    FakeConsole console;
    // The processor the next Run uses.
    CpuModel model = CpuModel::I80486;

    const std::filesystem::path& Drive() const { return drive_.Path(); }

    // Assembles `source` with nasm into PROG.COM on the drive; false (with
    // the reason in `error`) when it cannot.
    bool Build(std::string_view source, std::string& error);

    // Runs PROG.COM with its parameters, stopped after `limit` at the latest.
    RunOutcome Run(std::string_view parameters = {},
                   std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

private:
    TempDirectory drive_;
    std::optional<Machine> machine_;
};

} // namespace kestrel::dos::test
