#pragma once
// A screen and keyboard without a terminal, for tests of the user interface:
// tests push keys, text and mouse reports, and read back exactly what a user
// would see after the last flush. Never blocks.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tv/devices.hpp"

namespace tv {

class THeadlessScreen final : public TDisplayDevice, public TInputDevice {
public:
    explicit THeadlessScreen(int width = 80, int height = 25, term::ColorDepth depth = term::ColorDepth::Color16);

    // TDisplayDevice
    TPoint size() const override { return size_; }
    term::ColorDepth ColorDepth() const override { return depth_; }
    void Flush(const TScreenBuffer& grid, const TCursorState& cursor) override;
    void Invalidate() override { ++invalidations_; }
    void RequestRows(bool tall) override;
    void Suspend() override;
    void Resume() override;

    // TInputDevice
    std::optional<TRawInput> Poll(int timeoutMs) override;
    uint16_t ShiftState() const override { return shiftState_; }

    // What the test controls.
    // A new size, as when the user resizes the terminal: queues a Resize input.
    void SetSize(int width, int height);
    void SetColorDepth(term::ColorDepth depth) { depth_ = depth; }
    // Whether RequestRows changes the size as an xterm would (50 rows, or
    // back to the rows before); on by default.
    void SetHonoursRowRequests(bool honours) { honoursRowRequests_ = honours; }
    void SetShiftState(uint16_t state) { shiftState_ = state; }

    void PushKey(uint16_t keyCode, uint16_t shiftState = 0);
    // Types UTF-8 text: each character as its key (CR, LF and CR LF as Enter,
    // TAB as Tab); characters without a CP437 glyph are dropped.
    void PushText(std::string_view utf8);
    // Pastes UTF-8 text as a terminal with bracketed paste does.
    void PushPaste(std::string_view utf8);
    void PushMouse(TPoint where, uint8_t buttons, uint16_t shiftState = 0, uint8_t wheel = 0);
    void PushInput(const TRawInput& input) { queue_.push_back(input); }
    size_t PendingInputs() const { return queue_.size(); }

    // What the user sees, as of the last flush.
    const TScreenBuffer& Screen() const { return shown_; }
    // A cell; a blank default cell outside the screen.
    TScreenCell Cell(int x, int y) const;
    // One row as CP437 bytes; empty outside the screen.
    std::string RowText(int y) const;
    // All rows, each followed by '\n'.
    std::string ScreenText() const;
    const TCursorState& Cursor() const { return cursor_; }

    int FlushCount() const { return flushes_; }
    int InvalidateCount() const { return invalidations_; }
    int SuspendCount() const { return suspends_; }
    int ResumeCount() const { return resumes_; }
    bool Suspended() const { return suspended_; }
    // The argument of the last RequestRows call, if any.
    std::optional<bool> LastRowRequest() const { return lastRowRequest_; }

private:
    TPoint size_;
    int normalRows_;
    term::ColorDepth depth_;
    bool honoursRowRequests_ = true;
    uint16_t shiftState_ = 0;
    std::deque<TRawInput> queue_;
    TScreenBuffer shown_;
    TCursorState cursor_;
    int flushes_ = 0;
    int invalidations_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    bool suspended_ = false;
    std::optional<bool> lastRowRequest_;
};

} // namespace tv
