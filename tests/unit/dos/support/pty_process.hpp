#pragma once
// A program started in a pseudo-terminal, its output read into a virtual
// terminal, keys typed at it, and its end awaited with a time limit.

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "unit/dos/support/virtual_terminal.hpp"

namespace kestrel::dos::test {

class PtyProcess {
public:
    PtyProcess(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory, int rows,
               int columns);
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Type(std::string_view bytes);
    void Signal(int signal);

    // Reads output into `terminal` until `done` holds or the time runs out.
    bool WaitUntil(VirtualTerminal& terminal, const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Reads output until the program ends: its exit status (128 + signal
    // when a signal killed it), or nothing when it outlives the limit.
    std::optional<int> WaitForExit(VirtualTerminal& terminal, std::chrono::milliseconds limit);

    // The pseudo-terminal's settings now, and as it was created.
    termios Settings() const;
    const termios& InitialSettings() const { return initial_; }

private:
    bool Pump(VirtualTerminal& terminal, int timeoutMilliseconds);

    int master_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    termios initial_{};
};

} // namespace kestrel::dos::test
