#pragma once
// Turns raw device input into the framework's events: keys as they come, and
// mouse reports into down, up, move and auto-repeat events with double clicks.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "tv/devices.hpp"
#include "tv/event.hpp"

namespace tv {

class TEventQueue {
public:
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit TEventQueue(TInputDevice& input);

    // Next event, waiting at most timeoutMs for input; evNothing when none.
    // A change of the screen size comes back as true in resized.
    TEvent GetEvent(int timeoutMs, bool& resized);
    // Takes an input read while the program waited for something else (a
    // child program's end): it comes out of GetEvent as if it had just come.
    void Keep(TRawInput input);
    bool MouseButtonHeld() const { return lastButtons_ != 0; }
    // The signal of a request from outside to end the program that arrived
    // with the input, or 0; asking clears it.
    int TakeStopSignal() { return std::exchange(stopSignal_, 0); }
    uint16_t ShiftState() const { return input_.ShiftState(); }

    // Replaces the clock (tests).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    static std::chrono::milliseconds DoubleDelay; // between the two clicks of a double click
    static std::chrono::milliseconds RepeatDelay; // before the first auto-repeat
    static std::chrono::milliseconds AutoDelay;   // between auto-repeats

    TInputDevice& Input() { return input_; }

private:
    void TranslateMouse(const MouseEventType& m);
    std::chrono::milliseconds Now() const { return clock_(); }

    TInputDevice& input_;
    Clock clock_;
    std::deque<TEvent> ready_;
    TPoint lastWhere_{-1, -1};
    uint8_t lastButtons_ = 0;
    uint16_t lastShift_ = 0;
    TPoint downWhere_{-1, -1};
    uint8_t downButtons_ = 0;
    std::chrono::milliseconds downTime_{-100000};
    std::chrono::milliseconds autoTime_{0};
    bool lastWasDouble_ = false;
    int stopSignal_ = 0;
    bool resized_ = false; // a resize kept for the next GetEvent
};

} // namespace tv
