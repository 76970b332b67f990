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
    explicit THeadlessScreen(int width = 80, int height = 25, ColorDepth depth = ColorDepth::Color16);

    // TDisplayDevice
    TPoint size() const override { return size_; }
    ColorDepth colorDepth() const override { return depth_; }
    void flush(const TScreenBuffer& grid, const TCursorState& cursor) override;
    void invalidate() override { ++invalidations_; }
    void requestRows(bool tall) override;
    void suspend() override;
    void resume() override;

    // TInputDevice
    std::optional<TRawInput> poll(int timeoutMs) override;
    uint16_t shiftState() const override { return shiftState_; }

    // What the test controls.
    // A new size, as when the user resizes the terminal: queues a Resize input.
    void setSize(int width, int height);
    void setColorDepth(ColorDepth depth) { depth_ = depth; }
    // Whether requestRows changes the size as an xterm would (50 rows, or
    // back to the rows before); on by default.
    void setHonoursRowRequests(bool honours) { honoursRowRequests_ = honours; }
    void setShiftState(uint16_t state) { shiftState_ = state; }

    void pushKey(uint16_t keyCode, uint16_t shiftState = 0);
    // Types UTF-8 text: each character as its key (CR, LF and CR LF as Enter,
    // TAB as Tab); characters without a CP437 glyph are dropped.
    void pushText(std::string_view utf8);
    // Pastes UTF-8 text as a terminal with bracketed paste does.
    void pushPaste(std::string_view utf8);
    void pushMouse(TPoint where, uint8_t buttons, uint16_t shiftState = 0, uint8_t wheel = 0);
    void pushInput(const TRawInput& input) { queue_.push_back(input); }
    size_t pendingInputs() const { return queue_.size(); }

    // What the user sees, as of the last flush.
    const TScreenBuffer& screen() const { return shown_; }
    // A cell; a blank default cell outside the screen.
    TScreenCell cell(int x, int y) const;
    // One row as CP437 bytes; empty outside the screen.
    std::string rowText(int y) const;
    // All rows, each followed by '\n'.
    std::string screenText() const;
    const TCursorState& cursor() const { return cursor_; }

    int flushCount() const { return flushes_; }
    int invalidateCount() const { return invalidations_; }
    int suspendCount() const { return suspends_; }
    int resumeCount() const { return resumes_; }
    bool suspended() const { return suspended_; }
    // The argument of the last requestRows call, if any.
    std::optional<bool> lastRowRequest() const { return lastRowRequest_; }

private:
    TPoint size_;
    int normalRows_;
    ColorDepth depth_;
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
