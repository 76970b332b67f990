#pragma once
// A program running in a pseudo-terminal with a libvterm screen on the other
// side: what end-to-end tests use to type at a real binary and read what it
// shows, as a user at an xterm would.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/terminal/virtual_terminal.hpp"

namespace harness {

using namespace std::chrono_literals;

// Slow machines and sanitizer builds need room; a passing test never waits this long.
inline constexpr std::chrono::milliseconds kDefaultTimeout = 10s;

struct PtyOptions {
    std::vector<std::string> argv; // argv[0] is looked up in PATH
    // Set in the program's environment, over the inherited one. By default the
    // terminal says it is xterm-256color, and COLORTERM, NO_COLOR and TMUX
    // are removed so the test's own terminal does not leak in.
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unsetEnvironment;
    std::string workingDirectory; // empty: the test's own
    int columns = 80;
    int rows = 25;
    // Resize when the program asks (ESC [ 8 ; rows ; columns t), as xterm does.
    bool honourResizeRequests = true;
    // The program's file-size limit in bytes (ulimit -f); unset: the test's own.
    std::optional<rlim_t> fileSizeLimit;
    // Start the program as the child of a stand-in for a login shell, which
    // leads the terminal's session, as in a terminal window: when the
    // terminal closes, the kernel hangs up the stand-in and the program is
    // sent no SIGHUP. The test process then adopts orphans (a child
    // subreaper), so that it can still learn how the program ended.
    bool standInShell = false;
    // Whether the terminal answers palette questions and takes colours.
    PaletteEmulation palette = PaletteEmulation::None;
};

class PtyTerminal {
public:
    // Starts the program; empty with a message in error when it cannot.
    static std::unique_ptr<PtyTerminal> Start(const PtyOptions& options, std::string* error = nullptr);
    // Kills the program if it still runs, and whatever it started.
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Types raw bytes, as the terminal would send them.
    void Send(std::string_view bytes);
    // Takes in what the program wrote, waiting up to timeout for the first
    // bytes; true when anything came.
    bool Pump(std::chrono::milliseconds timeout = 20ms);
    // Pumps until done() holds or the time is up; returns done().
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = kDefaultTimeout);
    bool WaitForText(std::string_view utf8, std::chrono::milliseconds timeout = kDefaultTimeout);

    // Closes the terminal, as when its window is closed.
    void HangUp();
    // Changes the terminal's size (the program gets SIGWINCH).
    void Resize(int columns, int rows);
    // Sends a signal to the program.
    void Signal(int signalNumber);
    // Waits for the program to end and returns its wait status (see
    // WIFEXITED and friends); empty when it still runs at the timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);
    // The same end as a shell reports it: the exit status, or 128 + signal.
    std::optional<int> WaitForExitCode(std::chrono::milliseconds timeout = kDefaultTimeout);
    bool Running();
    pid_t Pid() const { return pid_; }

    const VirtualTerminal& Screen() const { return terminal_; }
    std::string RowText(int row) const { return terminal_.RowText(row); }
    std::string RowCp437(int row) const { return terminal_.RowCp437(row); }
    std::string ScreenText() const { return terminal_.ScreenText(); }
    Cell CellAt(int column, int row) const { return terminal_.CellAt(column, row); }
    // Every byte the program wrote, for messages when a test fails.
    const std::string& Output() const { return output_; }

    // Whether the program left the terminal as a shell expects it: the main
    // screen, a visible cursor, no mouse reports.
    bool TerminalRestored() const {
        return !terminal_.AltScreen() && terminal_.CursorVisible() && terminal_.MouseMode() == 0;
    }
    // Whether the terminal driver is back in the mode a shell expects of
    // it: lines edited and echoed by the driver, the interrupt keys signals.
    bool LineMode() const;
    // The terminal driver's modes now, and as the terminal was created.
    termios Modes() const;
    const termios& InitialModes() const { return initialModes_; }

private:
    PtyTerminal(int master, pid_t pid, pid_t standIn, const PtyOptions& options, const termios& initialModes);
    void Reap(bool wait);
    void WriteToProgram(std::string_view bytes);

    int master_;
    pid_t pid_;
    pid_t standIn_; // the stand-in shell, or -1
    std::optional<int> status_;
    bool endOfOutput_ = false;
    termios initialModes_;
    VirtualTerminal terminal_;
    std::string output_;
};

} // namespace harness
