/*
 * Serves mouse driver functions chosen by AX, from the state that the host's pointer reports build
 * up. PointerReported turns each report into a virtual-screen point, adds mickeys for motion,
 * counts presses and releases, and queues an event when the program's handler mask wants one.
 * CallEventHandler later takes the oldest queued event and enters the handler with a far call.
 * Every change to position, visibility, masks or range ends in UpdateCursor, which gives the
 * display a graphics cursor, a text cursor or neither. ProgramEnded hides the cursor and drops the
 * handler and its events.
 */
#include "dos/mouse/mouse_driver.hpp"

#include <algorithm>

#include "dos/bios/graphics_screen.hpp"

namespace kestrel::dos {

namespace {

// The driver's default ratio: 8 mickeys for 8 virtual pixels across, 16 for
// 8 down.
constexpr int kMickeysPerPixelX = 1;
constexpr int kMickeysPerPixelY = 2;

namespace function {
constexpr uint16_t kReset = 0x00;
constexpr uint16_t kShowCursor = 0x01;
constexpr uint16_t kHideCursor = 0x02;
constexpr uint16_t kPositionAndButtons = 0x03;
constexpr uint16_t kSetPosition = 0x04;
constexpr uint16_t kPresses = 0x05;
constexpr uint16_t kReleases = 0x06;
constexpr uint16_t kHorizontalRange = 0x07;
constexpr uint16_t kVerticalRange = 0x08;
constexpr uint16_t kGraphicsCursor = 0x09;
constexpr uint16_t kTextCursor = 0x0A;
constexpr uint16_t kMotion = 0x0B;
constexpr uint16_t kEventHandler = 0x0C;
constexpr uint16_t kSwapEventHandler = 0x14;
constexpr uint16_t kSoftwareReset = 0x21;
constexpr uint16_t kVersion = 0x24;
} // namespace function

// Truncates to 16 bits, so a negative coordinate or mickey count reaches the program as its
// two's-complement word: -3 becomes FFFDh.
uint16_t Word(int value) { return static_cast<uint16_t>(value); }

// The event bits of a handler's mask.
constexpr uint16_t kMotionCondition = 0x01;
// Motion is bit 0, then each button takes two bits: button 0 presses are bit 1 and releases bit 2,
// button 1 uses bits 3 and 4, button 2 bits 5 and 6.
uint16_t PressCondition(unsigned button) { return static_cast<uint16_t>(1u << (1 + button * 2)); }
uint16_t ReleaseCondition(unsigned button) { return static_cast<uint16_t>(1u << (2 + button * 2)); }

} // namespace

MouseDriver::MouseDriver(HostConsole& console, Display& display, BiosDataArea& bda, Memory& memory)
    : console_(console), display_(display), bda_(bda), memory_(memory) {
    // Starts as after a reset: cursor hidden, full ranges, centred position, no handler.
    ResetState();
}

HostCallStatus MouseDriver::ServiceInterrupt(InterruptFrame& frame) {
    Service(frame.Regs());
    return HostCallStatus::Done;
}

// A mouse is present only when standard input is a terminal; otherwise both reset functions report
// no mouse.
bool MouseDriver::Usable() const { return console_.IsTerminal(StandardStream::Input); }

uint8_t MouseDriver::VideoMode() const { return bda_.Byte(bda::kVideoMode); }

void MouseDriver::Service(Registers& regs) {
    switch (regs[AX]) {
    case function::kReset: Reset(regs, true); break;
    case function::kSoftwareReset: Reset(regs, false); break;
    case function::kShowCursor:
        // Show counts up only to 0, so repeated shows need no matching hides, but every hide
        // counts down, so two hides need two shows.
        if (visibility_ < 0) ++visibility_;
        UpdateCursor();
        break;
    case function::kHideCursor:
        --visibility_;
        UpdateCursor();
        break;
    case function::kPositionAndButtons:
        // Reports the buttons held now or pressed since the last call, so a click made between two
        // polls is still seen; those unseen presses clear once reported.
        regs[BX] = buttons_ | unseenPresses_;
        unseenPresses_ = 0;
        regs[CX] = Word(position_.x);
        regs[DX] = Word(position_.y);
        break;
    // CX and DX are read as signed words and then clamped to the ranges.
    case function::kSetPosition: SetPosition({static_cast<int16_t>(regs[CX]), static_cast<int16_t>(regs[DX])}); break;
    case function::kPresses: ReportCount(regs, presses_); break;
    case function::kReleases: ReportCount(regs, releases_); break;
    case function::kHorizontalRange: SetRange(horizontal_, regs[CX], regs[DX]); break;
    case function::kVerticalRange: SetRange(vertical_, regs[CX], regs[DX]); break;
    case function::kGraphicsCursor: SetGraphicsCursor(regs); break;
    case function::kTextCursor:
        // Only the software cursor: a terminal has no hardware one to lend.
        if (regs[BX] == 0) {
            screenMask_ = regs[CX];
            cursorMask_ = regs[DX];
            UpdateCursor();
        }
        break;
    case function::kMotion:
        regs[CX] = Word(mickeysX_);
        regs[DX] = Word(mickeysY_);
        mickeysX_ = 0;
        mickeysY_ = 0;
        break;
    case function::kEventHandler:
        // A new handler drops the events queued for the old one, so it never receives them.
        handler_ = {regs[CX], regs.segment[ES], regs[DX]};
        events_.clear();
        break;
    case function::kSwapEventHandler: SwapHandler(regs); break;
    case function::kVersion:
        regs[BX] = kVersion;
        regs[CX] = uint16_t{kPs2Mouse} << 8; // no IRQ of its own
        break;
    default: break; // unknown functions leave the registers as they are
    }
}

void MouseDriver::Reset(Registers& regs, bool hardware) {
    // Without a usable mouse, the hardware reset returns AX 0 and the software reset leaves AX
    // unchanged; neither changes any state.
    if (!Usable()) {
        // Without a mouse the reset says so; the software reset is not there.
        if (hardware) regs[AX] = 0;
        return;
    }
    ResetState();
    regs[AX] = kInstalled;
    regs[BX] = kButtonCount;
    if (hardware) {
        // The terminal's cells and the page's cells coincide on the full screen.
        display_.EnterScreenMode();
        // Only the hardware reset asks the console for pointer reports; ProgramEnded turns them
        // off again.
        console_.ReportPointer(true);
    }
    UpdateCursor();
}

void MouseDriver::ResetState() {
    // Hidden: the cursor shows only at 0, the most that show can bring it to.
    visibility_ = -1;
    horizontal_ = {0, mouse::kVirtualWidth - 1};
    vertical_ = {0, mouse::kVirtualHeight - 1};
    // reported_ is not cleared here, so the next report measures motion from the last host
    // position.
    position_ = {mouse::kVirtualWidth / 2, mouse::kVirtualHeight / 2};
    mickeysX_ = 0;
    mickeysY_ = 0;
    presses_ = {};
    releases_ = {};
    unseenPresses_ = 0;
    rawMickeysX_ = 0;
    rawMickeysY_ = 0;
    handler_ = {};
    events_.clear();
    screenMask_ = MouseTextCursor::kDefaultScreenMask;
    cursorMask_ = MouseTextCursor::kDefaultCursorMask;
    graphicsCursor_ = {};
}

void MouseDriver::SetGraphicsCursor(const Registers& regs) {
    // The hot spot is read as signed words, so it may lie outside the 16x16 image.
    graphicsCursor_.hotSpotX = static_cast<int16_t>(regs[BX]);
    graphicsCursor_.hotSpotY = static_cast<int16_t>(regs[CX]);
    for (std::size_t i = 0; i < graphicsCursor_.masks.size(); ++i) {
        // Reads thirty-two words from ES:DX, screen mask first; the offset wraps inside ES.
        graphicsCursor_.masks[i] = memory_.Read16(regs.segment[ES], static_cast<uint16_t>(regs[DX] + i * 2));
    }
    UpdateCursor();
}

void MouseDriver::SwapHandler(Registers& regs) {
    const EventHandler previous = handler_;
    handler_ = {regs[CX], regs.segment[ES], regs[DX]};
    events_.clear();
    // The old handler comes back in the registers it would be set from, so a second swap with them
    // restores it.
    regs[CX] = previous.mask;
    regs.segment[ES] = previous.segment;
    regs[DX] = previous.offset;
}

void MouseDriver::SetRange(Range& range, uint16_t first, uint16_t second) {
    // Bounds are signed and may come in either order: CX 200 and DX 100 give the range 100 to 200.
    const int a = static_cast<int16_t>(first);
    const int b = static_cast<int16_t>(second);
    range = {std::min(a, b), std::max(a, b)};
    // Re-clamps the current position into the new range and redraws the cursor.
    SetPosition(position_);
}

void MouseDriver::SetPosition(mouse::VirtualPoint point) {
    position_ = {horizontal_.Clamp(point.x), vertical_.Clamp(point.y)};
    UpdateCursor();
}

void MouseDriver::ReportCount(Registers& regs, std::array<ButtonCount, kButtonCount>& counts) {
    const uint16_t button = regs[BX];
    regs[AX] = buttons_;
    // A button number past the driver's returns a count of 0 and leaves CX and DX as they were; AX
    // still holds the buttons.
    if (button >= kButtonCount) {
        regs[BX] = 0;
        return;
    }
    ButtonCount& count = counts[button];
    regs[BX] = count.count;
    regs[CX] = Word(count.where.x);
    regs[DX] = Word(count.where.y);
    // Reading a count resets it to zero; the recorded position stays until the next press or
    // release.
    count.count = 0;
}

void MouseDriver::PointerReported(const PointerEvent& event) {
    const mouse::VirtualPoint point =
        mouse::PointerToVirtual(VideoMode(), {{event.column, event.row}, event.pictureX, event.pictureY});
    uint16_t conditions = 0;
    // The first report only sets the reference point and yields no motion. After that, a move from
    // (100, 50) to (104, 52) adds 4 mickeys across and 4 down.
    if (reported_ && point != *reported_) {
        const int dx = (point.x - reported_->x) * kMickeysPerPixelX;
        const int dy = (point.y - reported_->y) * kMickeysPerPixelY;
        mickeysX_ += dx;
        mickeysY_ += dy;
        rawMickeysX_ += dx;
        rawMickeysY_ += dy;
        conditions |= kMotionCondition;
    }
    reported_ = point;
    // Clamps the point to the ranges, so position_ can differ from reported_ while the host
    // pointer lies outside them.
    SetPosition(point);
    for (uint16_t button = 0; button < kButtonCount; ++button) {
        const uint8_t bit = static_cast<uint8_t>(1u << button);
        const bool was = (buttons_ & bit) != 0;
        const bool now = (event.buttons & bit) != 0;
        if (was != now) {
            ButtonCount& count = now ? presses_[button] : releases_[button];
            ++count.count;
            // A press or release is recorded at the clamped position.
            count.where = position_;
            if (now) unseenPresses_ |= bit;
            conditions |= now ? PressCondition(button) : ReleaseCondition(button);
        }
    }
    // buttons_ is updated only after the loop, so each button above was compared with the previous
    // report. Bits above the three buttons are dropped.
    buttons_ = event.buttons & 0x07;
    QueueEvent(conditions);
}

void MouseDriver::QueueEvent(uint16_t conditions) {
    // Nothing is queued unless the handler's mask asks for one of these conditions.
    if ((conditions & handler_.mask) == 0) {
        return;
    }
    // When the queue is full, the oldest event gives way, so a slow handler still sees the latest
    // ones.
    if (events_.size() == kMaxWaitingEvents) {
        events_.pop_front();
    }
    events_.push_back({conditions, buttons_, position_, rawMickeysX_, rawMickeysY_});
}

HostCallStatus MouseDriver::CallEventHandler(InterruptFrame& frame) {
    // The event may have gone (a reset, a new handler) since IRQ 12 was raised.
    if (events_.empty()) {
        return HostCallStatus::Done;
    }
    const Event event = events_.front();
    events_.pop_front();
    // Only the conditions the current mask asks for reach AX; if none are left, the handler is not
    // called.
    const uint16_t conditions = event.conditions & handler_.mask;
    if (conditions == 0) {
        return HostCallStatus::Done;
    }
    Registers& regs = frame.Regs();
    regs[AX] = conditions;
    regs[BX] = event.buttons;
    regs[CX] = Word(event.where.x);
    regs[DX] = Word(event.where.y);
    regs[SI] = Word(event.rawMickeysX);
    regs[DI] = Word(event.rawMickeysY);
    // A far call from the trap: RETF comes back to the instruction after it.
    const uint16_t ss = regs.segment[SS];
    // CS goes in the higher word and IP in the lower, the order RETF pops them; SP wraps within
    // SS.
    regs.word[SP] = static_cast<uint16_t>(regs.word[SP] - 4);
    frame.Mem().Write16(ss, static_cast<uint16_t>(regs.word[SP] + 2), regs.segment[CS]);
    frame.Mem().Write16(ss, regs.word[SP], regs.ip);
    regs.segment[CS] = handler_.segment;
    regs.ip = handler_.offset;
    return HostCallStatus::Done;
}

void MouseDriver::ProgramEnded() {
    // Position, ranges and counts are kept; only the cursor, the handler and its events go.
    visibility_ = -1;
    handler_ = {};
    events_.clear();
    display_.SetMouseCursor(std::nullopt);
    display_.SetMouseGraphicsCursor(std::nullopt);
    console_.ReportPointer(false);
}

void MouseDriver::UpdateCursor() {
    // The graphics cursor shows only in the 256-colour mode; a hidden cursor or any other mode
    // removes it.
    if (visibility_ >= 0 && VideoMode() == video_mode::kVga256) {
        // A pixel is two virtual pixels wide.
        graphicsCursor_.x = position_.x / 2;
        graphicsCursor_.y = position_.y;
        display_.SetMouseGraphicsCursor(graphicsCursor_);
    } else {
        display_.SetMouseGraphicsCursor(std::nullopt);
    }
    // A text cursor needs a text mode, so in the 256-colour mode only the graphics cursor is set.
    if (visibility_ < 0 || !video_mode::IsText(VideoMode())) {
        display_.SetMouseCursor(std::nullopt);
        return;
    }
    const mouse::TerminalCell cell = mouse::TextCellAt(position_);
    if (cell.column < 0 || cell.column >= TextScreen::kColumns || cell.row < 0 || cell.row >= TextScreen::kRows) {
        display_.SetMouseCursor(std::nullopt); // a range past the page
        return;
    }
    MouseTextCursor cursor;
    // The text cursor's cell is stored row first, then column.
    cursor.cell = {static_cast<uint8_t>(cell.row), static_cast<uint8_t>(cell.column)};
    cursor.screenMask = screenMask_;
    cursor.cursorMask = cursorMask_;
    display_.SetMouseCursor(cursor);
}

} // namespace kestrel::dos
