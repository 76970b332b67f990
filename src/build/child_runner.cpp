/*
 * Provides the default runner, which hands spawning to SpawnAndWait and key waits to
 * WaitForKeyPress. A single global pointer names the runner in use. ScopedChildRunner swaps in
 * another runner for a scope and puts the previous one back when the scope ends.
 */
#include "build/child_runner.hpp"

#include "sys/key_wait.hpp"

namespace kestrel {

namespace {

class TerminalChildRunner final : public ChildRunner {
public:
    SpawnResult Spawn(std::span<const std::string> argv) override { return SpawnAndWait(argv); }
    void WaitForKey() override { WaitForKeyPress(); }
};

TerminalChildRunner g_terminalRunner;
ChildRunner* g_currentRunner = &g_terminalRunner;

} // namespace

ChildRunner& CurrentChildRunner() {
    return *g_currentRunner;
}

// The previous runner is saved, so nested scopes unwind in reverse order. The runner passed in
// must live at least as long as the scope.
ScopedChildRunner::ScopedChildRunner(ChildRunner& runner) : previous_(g_currentRunner) {
    g_currentRunner = &runner;
}

ScopedChildRunner::~ScopedChildRunner() {
    g_currentRunner = previous_;
}

} // namespace kestrel
