#pragma once
// The screen and keyboard of the controlling terminal, driven with raw
// termios and xterm-style escape sequences (no curses screen handling): the
// alternate screen, SGR mouse reports, cursor shapes, resizing by SIGWINCH.
// The terminal is always given back: on destruction, on Suspend(), when the
// process is stopped, and on fatal signals (see term/terminal_restore.hpp). A
// terminal that is lost (hung up, EIO on a read or a write) ends the program
// as SIGHUP does, through a stop input.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sys/file_descriptor.hpp"
#include "term/ansi_renderer.hpp"
#include "term/key_decoder.hpp"
#include "term/terminal_replies.hpp"
#include "term/terminal_signals.hpp"
#include "tv/devices.hpp"

namespace tv {

struct TerminalOptions {
    // How long an ESC waits for the rest of a sequence before it counts as
    // the Esc key. Terminals send a sequence in one burst, so a few dozen
    // milliseconds is plenty (curses' one second makes Esc feel broken).
    int escapeDelayMs = 30;
    // Install the fatal-signal handlers that restore the terminal.
    bool catchFatalSignals = true;
    // Use this instead of what the terminal reports.
    std::optional<ColorDepth> colorDepth;
    // Set the terminal's sixteen colours to the VGA ones where it tells
    // and takes its palette, and draw with the short sixteen-colour codes.
    bool vgaPalette = true;
    // How long the start waits for the terminal to answer about its palette.
    int answerWaitMs = 1000;
};

class TTerminalScreen;

struct TerminalOpenResult {
    std::unique_ptr<TTerminalScreen> screen; // empty on failure
    std::string error;
};

class TTerminalScreen final : public TDisplayDevice, public TInputDevice {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Takes the controlling terminal (/dev/tty) into full-screen mode.
    static TerminalOpenResult Open(const TerminalOptions& options = {});

    TTerminalScreen(Passkey, kestrel::FileDescriptor tty, const termios& normalMode, const TerminalOptions& options);
    ~TTerminalScreen() override;
    TTerminalScreen(const TTerminalScreen&) = delete;
    TTerminalScreen& operator=(const TTerminalScreen&) = delete;

    // TDisplayDevice
    TPoint size() const override { return size_; }
    term::ColorDepth ColorDepth() const override { return renderer_.ColorDepth(); }
    void Flush(const TScreenBuffer& grid, const TCursorState& cursor) override;
    void Invalidate() override { renderer_.Invalidate(); }
    void RequestRows(bool tall) override;
    void Suspend() override;
    void Resume() override;

    // TInputDevice
    std::optional<TRawInput> Poll(int timeoutMs) override;
    uint16_t ShiftState() const override { return shiftState_; }

    const term::RenderCounters& Counters() const { return renderer_.Counters(); }

private:
    using Clock = std::chrono::steady_clock;

    void TakeTerminal();
    void ReleaseTerminal();
    // Reads the window size; true when it changed.
    bool ReadWindowSize();
    void WriteAll(std::string_view bytes);
    // Reading or writing failed for good (hung up, EIO): queues a stop.
    void TerminalLost();
    void HandleSignals();
    void ReadInput();
    // Asks the terminal for its palette and, where it answers, sets the VGA
    // colours, keeping what puts the old ones back.
    void NegotiatePalette();
    // Reads until the terminal has answered `answers` device-attribute
    // questions in all, or the wait is over; true when it answered.
    bool AwaitAnswers(int answers);
    std::optional<TRawInput> NextReady();
    // Milliseconds poll() may sleep: until the deadline or until a pending
    // ESC is due; -1 for ever.
    int PollWait(Clock::time_point now, std::optional<Clock::time_point> deadline) const;

    kestrel::FileDescriptor tty_;
    termios normalMode_;
    termios rawMode_;
    TerminalOptions options_;
    term::TerminalSignals signals_;
    term::KeyDecoder decoder_;
    term::AnsiRenderer renderer_;
    std::deque<TRawInput> events_;
    // Filters the terminal's answers out of the keys until all have come.
    std::optional<term::TerminalReplyFilter> replies_;
    int answersAwaited_ = 0;
    std::vector<term::PaletteReply> paletteAnswers_;
    // Puts the terminal's own colours back; empty when they were not changed.
    std::string paletteRestore_;
    std::string output_;
    TPoint size_{80, 25};
    int startRows_ = 25;
    bool active_ = false;
    bool lost_ = false;
    uint16_t shiftState_ = 0;
    Clock::time_point lastByte_{};
};

} // namespace tv
