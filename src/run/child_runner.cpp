#include "run/child_runner.hpp"

#include "sys/key_wait.hpp"
#include "term/terminal_sequences.hpp"
#include "term/terminal_signals.hpp"

#include <cstdio>
#include <unistd.h>

namespace kestrel {

namespace {

class TerminalChildRunner final : public ChildRunner {
public:
    void ClearScreen() override {
        // Only a terminal has a screen; in a file the sequence would be noise.
        if (!::isatty(STDOUT_FILENO)) return;
        std::fwrite(term::kClearScreen.data(), 1, term::kClearScreen.size(), stdout);
        std::fflush(stdout);
    }
    // Both end early when the program is asked to end or its terminal is lost.
    SpawnResult Spawn(std::span<const std::string> argv) override { return SpawnAndWait(argv, term::EndRequestFd()); }
    void WaitForKey() override { WaitForKeyPress(term::EndRequestFd()); }
};

TerminalChildRunner g_terminalRunner;
ChildRunner* g_currentRunner = &g_terminalRunner;

} // namespace

ChildRunner& CurrentChildRunner() { return *g_currentRunner; }

ScopedChildRunner::ScopedChildRunner(ChildRunner& runner) : previous_(g_currentRunner) { g_currentRunner = &runner; }

ScopedChildRunner::~ScopedChildRunner() { g_currentRunner = previous_; }

} // namespace kestrel
