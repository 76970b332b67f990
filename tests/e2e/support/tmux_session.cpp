/*
 * Runs a program in tmux on a private server named from the process id and a counter, so sessions
 * never share a server. Every tmux call goes through Command, which adds that server and an empty
 * configuration so the user's own settings stay out. The server starts with a placeholder pane,
 * the options are set, and then respawn-pane swaps in the program. Capture and WaitForText read
 * the visible pane by polling.
 */
#include "support/tmux_session.hpp"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

constexpr const char* kSession = "probe";

std::string QuoteForShell(const std::string& word) {
    std::string quoted = "'";
    // Each single quote closes the quoting, is escaped, and reopens it: it's becomes 'it'\''s'.
    for (char ch : word) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

} // namespace

std::unique_ptr<TmuxSession> TmuxSession::Start(const TmuxOptions& options, std::string* error) {
    if (!ProgramInPath("tmux")) {
        if (error) *error = "tmux is not installed";
        return nullptr;
    }
    // The counter gives sessions within one process distinct sockets.
    static std::atomic<int> counter{0};
    const std::string socket = "kestrel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::unique_ptr<TmuxSession> session(new TmuxSession(socket));

    // exec lets the program replace the shell as the pane's process.
    std::string shellCommand = "exec";
    for (const auto& word : options.argv) shellCommand += " " + QuoteForShell(word);
    // The option must be set before the pane starts, so the server is started
    // with an empty session, configured, and then the program's window made.
    const auto started =
        RunCommand(session->Command({"new-session", "-d", "-s", kSession, "-x", std::to_string(options.columns), "-y",
                                     std::to_string(options.rows), "sleep 600"}));
    if (started.exitCode != 0) {
        if (error) *error = "tmux new-session failed: " + started.output;
        return nullptr;
    }
    RunCommand(session->Command({"set-option", "-g", "default-terminal", options.defaultTerminal}));
    // A short escape-time keeps Escape and Alt keys from being held back long.
    RunCommand(session->Command({"set-option", "-g", "escape-time", "10"}));
    // -k kills the placeholder sleep and starts the program in its place.
    const auto window = RunCommand(session->Command({"respawn-pane", "-k", "-t", kSession, shellCommand}));
    if (window.exitCode != 0) {
        if (error) *error = "tmux respawn-pane failed: " + window.output;
        return nullptr;
    }
    return session;
}

TmuxSession::~TmuxSession() { RunCommand(Command({"kill-server"})); }

std::vector<std::string> TmuxSession::Command(std::vector<std::string> arguments) const {
    // -f /dev/null means no configuration file is read.
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

bool TmuxSession::SendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", kSession};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return RunCommand(Command(arguments)).exitCode == 0;
}

std::string TmuxSession::Capture() const { return RunCommand(Command({"capture-pane", "-p", "-t", kSession})).output; }

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The pane is captured at least once, even when the timeout has already passed.
        if (Capture().find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

} // namespace e2e
