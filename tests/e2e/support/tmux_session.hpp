#pragma once
// A program running inside a detached tmux on a private server, driven with
// tmux's own key names: shows what the program gets when a user's terminal
// multiplexer sits between it and the terminal.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal/pty_terminal.hpp"

namespace e2e {

// The shared terminal harness is this suite's own vocabulary.
using namespace harness;

struct TmuxOptions {
    std::vector<std::string> argv;
    int columns = 80;
    int rows = 25;
    // What tmux tells the program its terminal is ($TERM inside).
    std::string defaultTerminal = "screen";
};

class TmuxSession {
public:
    // Empty, with the reason in error, when tmux is missing or fails.
    static std::unique_ptr<TmuxSession> Start(const TmuxOptions& options, std::string* error = nullptr);
    // Stops the private server and everything in it.
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names: F9, C-F9, M-x, S-Left, BSpace, Escape, ...
    bool SendKeys(const std::vector<std::string>& keys);
    // The visible pane as text.
    std::string Capture() const;
    bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout) const;

private:
    explicit TmuxSession(std::string socket) : socket_(std::move(socket)) {}
    std::vector<std::string> Command(std::vector<std::string> arguments) const;

    std::string socket_;
};

} // namespace e2e
