#pragma once
// Drives term_probe in a pseudo-terminal: types bytes and reads back the
// inputs the probe decoded ("K 4300 0000", "M 4 2 1 0 0000", "R 80 50").

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/terminal/pty_terminal.hpp"

namespace e2e {

// The shared terminal harness is this suite's own vocabulary.
using namespace harness;

class ProbeDriver {
public:
    // Starts the probe at probePath (options.argv is replaced) and waits for
    // its first screen; empty with the reason in error when it does not come.
    static std::unique_ptr<ProbeDriver> Start(const std::string& probePath, PtyOptions options = {},
                                              std::string* error = nullptr);

    PtyTerminal& Terminal() { return *terminal_; }

    // The number of inputs the probe has shown so far.
    int EventCount() const;
    // The newest input's description.
    std::string LastEvent() const;
    // Sends bytes and waits for `count` more inputs; the newest one's description.
    std::optional<std::string> Send(std::string_view bytes, int count = 1);
    // Waits until the probe has shown `total` inputs in all.
    bool WaitForEventCount(int total);

private:
    explicit ProbeDriver(std::unique_ptr<PtyTerminal> terminal) : terminal_(std::move(terminal)) {}

    std::unique_ptr<PtyTerminal> terminal_;
};

} // namespace e2e
