/*
 * Drives the controlling terminal as both the display and the input device. Open checks /dev/tty
 * and its termios mode; the constructor then reads the size, switches to raw mode and the full
 * screen, and may negotiate the VGA palette. TakeTerminal and ReleaseTerminal pair up across
 * Suspend, Resume and stop/continue signals. Poll is the one input loop: it serves queued events
 * first, then decoded keys, hands over a lone ESC once the escape delay has passed, and otherwise
 * sleeps in poll() on the tty and the signal pipe. A failed read or write marks the terminal lost
 * and queues a SIGHUP stop input, after which nothing more is written.
 */
#include "tv/term/terminal_screen.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "sys/terminal_mode.hpp"
#include "term/color_depth.hpp"
#include "term/terminal_palette.hpp"
#include "term/terminal_restore.hpp"
#include "term/terminal_sequences.hpp"
#include "term/window_size.hpp"
#include "tv/term/raw_input.hpp"

namespace tv {
namespace {

// Bytes taken per read(); a longer burst such as a big paste arrives over several reads.
constexpr size_t kReadChunk = 4096;

// Backspace follows the normal mode's erase character: 0x08 only when VERASE is 0x08, otherwise
// 0x7F, an unset VERASE (0) included.
term::KeyDecoderOptions DecoderOptions(const termios& normal) {
    term::KeyDecoderOptions options;
    const auto erase = static_cast<uint8_t>(normal.c_cc[VERASE]);
    options.backspaceByte = erase == 0x08 ? 0x08 : 0x7F;
    const char* term = std::getenv("TERM");
    if (term && std::string_view(term) == "linux") options.flavor = term::KeyboardFlavor::LinuxConsole;
    options.bracketedPaste = true; // asked for on entering the full screen
    return options;
}

// Draws in the colours the terminal can show, or those the caller chose,
// and erases runs of blanks where the terminal paints them in the pen's colour.
term::AnsiRenderer RendererFor(int tty, const TerminalOptions& options) {
    const term::TerminalTraits traits = term::ReadTerminalTraits(tty);
    // An explicit colour depth in the options wins over the one chosen from the traits.
    term::AnsiRenderer renderer(options.colorDepth.value_or(term::ChooseColorDepth(traits)));
    // Runs of blanks are erased only where the terminal reports back-colour erase.
    renderer.AllowErase(traits.backColorErase);
    // The terminal's saved cursor stays off limits: in some terminals it is
    // the one slot that leaving the alternate screen restores the shell's
    // cursor from, which would then land where the caret was.
    return renderer;
}

// Terminals that read OSC sequences; the Linux console would print one.
bool MayAskForPalette(term::ColorDepth depth, const TerminalOptions& options) {
    // Nothing is asked when the option is off or the depth is below sixteen colours; at exactly
    // sixteen only a TERM starting with "xterm" is asked.
    if (!options.vgaPalette) return false;
    if (depth == term::ColorDepth::Color256 || depth == term::ColorDepth::TrueColor) return true;
    const char* name = std::getenv("TERM");
    return depth == term::ColorDepth::Color16 && name != nullptr && std::string_view(name).starts_with("xterm");
}

} // namespace

TerminalOpenResult TTerminalScreen::Open(const TerminalOptions& options) {
    kestrel::FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty.valid()) return {nullptr, std::string("cannot open the terminal: ") + std::strerror(errno)};
    termios normal{};
    if (::tcgetattr(tty.get(), &normal) != 0)
        return {nullptr, std::string("cannot read the terminal's mode: ") + std::strerror(errno)};
    // The fatal-signal handlers go in before the screen is built, so they are already there when
    // the constructor switches the terminal to raw mode.
    if (options.catchFatalSignals) term::InstallFatalSignalHandlers();
    auto screen = std::make_unique<TTerminalScreen>(Passkey{}, std::move(tty), normal, options);
    // The constructor has already taken the terminal here; returning nullptr destroys the local
    // screen, whose destructor gives the terminal back.
    if (!screen->signals_.Valid())
        return {nullptr, std::string("cannot watch for terminal signals: ") + std::strerror(errno)};
    return {std::move(screen), {}};
}

// renderer_ reads tty_ after the move into it; this works because tty_ is declared, and so
// initialised, before renderer_.
TTerminalScreen::TTerminalScreen(Passkey, kestrel::FileDescriptor tty, const termios& normalMode,
                                 const TerminalOptions& options)
    : tty_(std::move(tty)), normalMode_(normalMode),
      // Every key reaches the program: Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z are editor keys.
      rawMode_(kestrel::RawTerminalSettings(normalMode, kestrel::TerminalOutput::Raw)), options_(options),
      decoder_(DecoderOptions(normalMode)), renderer_(RendererFor(tty_.get(), options)) {
    ReadWindowSize();
    // The starting row count is the height that RequestRows(false) returns to.
    startRows_ = size_.y;
    TakeTerminal();
    // The palette is asked for only once the terminal is taken, so its answers come back through
    // ReadInput and the reply filter.
    if (MayAskForPalette(renderer_.ColorDepth(), options)) NegotiatePalette();
}

TTerminalScreen::~TTerminalScreen() {
    if (active_) ReleaseTerminal();
    // The restore prefix set by NegotiatePalette is cleared whether or not the terminal was still
    // held.
    term::SetRestorePrefix({});
}

// Two rounds. The first reads the current palette and builds what puts it back. The second sets
// the VGA colours and reads again. The renderer switches to VGA codes only when that answer shows
// the VGA palette and the restore prefix is accepted; otherwise the old colours are written back
// at once. No answer in time leaves the colours as they were.
void TTerminalScreen::NegotiatePalette() {
    // A fresh filter per question keeps the answers out of the key decoder.
    replies_.emplace();
    WriteAll(term::PaletteQuery());
    // Waits for one device-attribute answer; the palette replies read before it have been
    // collected into paletteAnswers_.
    if (!AwaitAnswers(1)) return;
    const std::string restore = term::PaletteRestore(std::exchange(paletteAnswers_, {}));
    if (restore.empty()) return;
    // Some terminals answer but keep their colours: ask again to be sure.
    replies_.emplace();
    WriteAll(term::VgaPaletteSetting() + term::PaletteQuery());
    if (AwaitAnswers(1) && term::ShowsVgaPalette(std::exchange(paletteAnswers_, {})) &&
        term::SetRestorePrefix(restore)) {
        paletteRestore_ = restore;
        renderer_.SetVgaPalette(true);
    } else {
        WriteAll(restore);
    }
}

// Loops until ReadInput drops replies_ (the awaited answers came), the terminal is lost, the
// deadline passes, or poll fails other than by EINTR. The remaining wait is rounded up, so 0.4 ms
// left still polls for 1 ms.
bool TTerminalScreen::AwaitAnswers(int answers) {
    answersAwaited_ = answers;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options_.answerWaitMs);
    while (replies_ && !lost_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{tty_.get(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) ReadInput();
    }
    return !replies_;
}

// TCSADRAIN lets pending output finish before the mode changes. When retaking after a suspend, the
// VGA palette is set again because leaving wrote the restore.
void TTerminalScreen::TakeTerminal() {
    ::tcsetattr(tty_.get(), TCSADRAIN, &rawMode_);
    WriteAll(term::kEnterFullScreen);
    if (!paletteRestore_.empty()) WriteAll(term::VgaPaletteSetting());
    // Arming records normalMode_ for the restore done from signal handlers.
    term::ArmTerminalRestore(tty_.get(), normalMode_);
    renderer_.Invalidate();
    active_ = true;
}

void TTerminalScreen::ReleaseTerminal() {
    // Someone may have restored it already (RestoreTerminalNow, a stop signal).
    if (term::DisarmTerminalRestore()) {
        WriteAll(paletteRestore_);
        WriteAll(term::kLeaveFullScreen);
        ::tcsetattr(tty_.get(), TCSADRAIN, &normalMode_);
    }
    active_ = false;
}

bool TTerminalScreen::ReadWindowSize() {
    const std::optional<term::TerminalExtent> extent = term::WindowSize(tty_.get());
    // A failed size query keeps the old size and reports no change.
    if (!extent) return false;
    const TPoint size{extent->columns, extent->rows};
    if (size == size_) return false;
    size_ = size;
    return true;
}

// A partial write advances the view and loops; EINTR and EAGAIN retry. A zero or failing write
// marks the terminal lost, and from then on nothing is written.
void TTerminalScreen::WriteAll(std::string_view bytes) {
    while (!bytes.empty() && !lost_) {
        const ssize_t n = ::write(tty_.get(), bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            TerminalLost();
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void TTerminalScreen::TerminalLost() {
    // Runs once: the first failure queues one stop input, and later failures add nothing.
    if (lost_) return;
    lost_ = true;
    // Nobody can see or answer the program any more, and a SIGHUP may never
    // come (only the session's leader gets one): end as if it had.
    events_.push_back(ToRawInput(term::StopInput(SIGHUP)));
}

void TTerminalScreen::Flush(const TScreenBuffer& grid, const TCursorState& cursor) {
    // Does nothing while the terminal is released; output_ is reused across frames so its buffer
    // is kept.
    if (!active_) return;
    output_.clear();
    renderer_.Render(grid, TerminalCursor(cursor), output_);
    WriteAll(output_);
}

// Asks the terminal for kTallScreenRows or the start height, keeping the width, and sends nothing
// when the rows already match. size_ is not changed here; it changes only when a resize signal is
// handled and ReadWindowSize sees a new size.
void TTerminalScreen::RequestRows(bool tall) {
    const int rows = tall ? kTallScreenRows : startRows_;
    if (!active_ || rows == size_.y) return;
    WriteAll(term::ResizeWindow(rows, size_.x));
}

void TTerminalScreen::Suspend() {
    if (active_) ReleaseTerminal();
}

void TTerminalScreen::Resume() {
    if (active_) return;
    TakeTerminal();
    // A resize input is queued only when the size changed while the terminal was released.
    if (ReadWindowSize()) events_.push_back(ToRawInput(term::ResizeInput()));
}

void TTerminalScreen::HandleSignals() {
    const auto pending = signals_.Drain();
    if (pending.stopSignal != 0) events_.push_back(ToRawInput(term::StopInput(pending.stopSignal)));
    // After a continue, a resize is queued even when the size is unchanged so that the program
    // repaints; a resize signal in the same drain is covered by it. Otherwise a resize signal
    // queues an input only when the size really changed.
    if (pending.continued && active_) {
        // Back from a stop: the shell had the terminal, take it again and repaint.
        term::DisarmTerminalRestore();
        TakeTerminal();
        ReadWindowSize();
        events_.push_back(ToRawInput(term::ResizeInput()));
    } else if (pending.resized && ReadWindowSize()) {
        events_.push_back(ToRawInput(term::ResizeInput()));
    }
}

// While the reply filter is set, bytes pass through it first: answers are held back, palette
// replies are collected, and only the key bytes reach the decoder. Once enough device-attribute
// answers have come, whatever the filter still held is released to the decoder and the filter is
// dropped.
void TTerminalScreen::ReadInput() {
    char buffer[kReadChunk];
    const ssize_t n = ::read(tty_.get(), buffer, sizeof buffer);
    if (n > 0) {
        const std::string_view bytes(buffer, static_cast<size_t>(n));
        if (replies_) {
            std::string keys = replies_->Feed(bytes);
            for (term::PaletteReply& reply : replies_->TakePaletteReplies())
                paletteAnswers_.push_back(std::move(reply));
            if (replies_->DeviceAttributeReplies() >= answersAwaited_) {
                keys += replies_->Release();
                replies_.reset();
            }
            decoder_.Feed(keys);
        } else {
            decoder_.Feed(bytes);
        }
        // The time of the last byte is what the escape delay counts from.
        lastByte_ = Clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        TerminalLost();
    }
}

// Queued events (signals, loss) come before decoded keys. The shift state follows the last key or
// mouse input; a resize keeps the one before.
std::optional<TRawInput> TTerminalScreen::NextReady() {
    std::optional<TRawInput> input;
    if (!events_.empty()) {
        input = events_.front();
        events_.pop_front();
    } else {
        if (auto decoded = decoder_.Next()) input = ToRawInput(std::move(*decoded));
    }
    if (input) shiftState_ = ShiftStateOf(*input).value_or(shiftState_);
    return input;
}

// The wait is the smaller of the time to the deadline and the time until a pending ESC is due,
// each rounded up and clamped to 0..1,000,000 ms. Example: deadline 100 ms away, a pending ESC
// with a 30 ms delay and the last byte 10 ms ago give 20. With no deadline and nothing pending it
// is -1.
int TTerminalScreen::PollWait(Clock::time_point now, std::optional<Clock::time_point> deadline) const {
    const auto millisecondsUntil = [now](Clock::time_point t) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - now).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
    };
    int wait = deadline ? millisecondsUntil(*deadline) : -1;
    if (decoder_.HasPending()) {
        const int escape = millisecondsUntil(lastByte_ + std::chrono::milliseconds(options_.escapeDelayMs));
        wait = wait < 0 ? escape : std::min(wait, escape);
    }
    return wait;
}

std::optional<TRawInput> TTerminalScreen::Poll(int timeoutMs) {
    std::optional<Clock::time_point> deadline;
    // A negative timeout means no deadline, so the loop waits for ever.
    if (timeoutMs >= 0) deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto escapeDelay = std::chrono::milliseconds(options_.escapeDelayMs);

    for (;;) {
        if (auto input = NextReady()) return input;
        const auto now = Clock::now();
        // A lone ESC or partial sequence that has waited escapeDelayMs is flushed out of the
        // decoder, and the loop goes round to return what that yields.
        if (decoder_.HasPending() && now - lastByte_ >= escapeDelay) {
            decoder_.FlushPending();
            continue;
        }

        // A lost tty gets fd -1, which poll() ignores, so only signals wake the loop; the stop
        // input from TerminalLost is already queued.
        pollfd fds[2] = {{lost_ ? -1 : tty_.get(), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, PollWait(now, deadline));
        if (ready < 0 && errno != EINTR) return std::nullopt;
        if (ready > 0) {
            if (fds[1].revents & POLLIN) HandleSignals();
            // POLLHUP and POLLERR also lead to a read, whose failure then marks the terminal lost.
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
            continue;
        }
        const auto after = Clock::now();
        const bool escapeDue = decoder_.HasPending() && after - lastByte_ >= escapeDelay;
        // A timeout that falls together with a due ESC goes round once more, so the ESC is
        // delivered before the call gives up.
        if (deadline && after >= *deadline && !escapeDue) return std::nullopt;
    }
}

} // namespace tv
