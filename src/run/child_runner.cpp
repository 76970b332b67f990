#include "run/child_runner.hpp"

#include "run/typed_keys.hpp"
#include "sys/file_descriptor.hpp"
#include "sys/key_wait.hpp"
#include "sys/quiet_spawn.hpp"
#include "term/terminal_sequences.hpp"
#include "term/terminal_signals.hpp"
#include "tv/app/program.hpp"

#include <cstdio>
#include <fcntl.h>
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
    SpawnResult SpawnQuietly(std::span<const std::string> argv) override {
        QuietWatch watch;
        watch.endRequestFd = term::EndRequestFd();
        // The application's own input device reads the keys, from the same
        // terminal; this descriptor only tells when there are some.
        tv::TProgram* const app = tv::TProgram::Application;
        const FileDescriptor keyboard(app != nullptr ? ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC) : -1);
        if (keyboard.valid()) {
            watch.keyboardFd = keyboard.get();
            watch.readKeys = [app] { return TakeTypedKeys(app->Events()); };
        }
        return kestrel::SpawnQuietly(argv, watch);
    }
};

TerminalChildRunner g_terminalRunner;
ChildRunner* g_currentRunner = &g_terminalRunner;

} // namespace

ChildRunner& CurrentChildRunner() { return *g_currentRunner; }

ScopedChildRunner::ScopedChildRunner(ChildRunner& runner) : previous_(g_currentRunner) { g_currentRunner = &runner; }

ScopedChildRunner::~ScopedChildRunner() { g_currentRunner = previous_; }

} // namespace kestrel
