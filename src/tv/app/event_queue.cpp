/*
 * Queues keys and pastes as events, turns mouse reports into down, up, move, wheel and
 * double-click events, and records resize and stop requests in flags. GetEvent polls the device
 * only when the queue is empty. While a button is held, it waits no longer than the next
 * auto-repeat is due, and makes an evMouseAuto event when nothing else is ready. The clock can be
 * replaced, and only differences of its values are used.
 */
#include "tv/app/event_queue.hpp"

#include <utility>

namespace tv {

// Static, so all queues share these timings.
std::chrono::milliseconds TEventQueue::DoubleDelay{450};
std::chrono::milliseconds TEventQueue::RepeatDelay{440};
std::chrono::milliseconds TEventQueue::AutoDelay{55};

TEventQueue::TEventQueue(TInputDevice& input) : input_(input) {
    clock_ = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

void TEventQueue::TranslateMouse(const MouseEventType& m) {
    TEvent e;
    e.mouse = m;
    // The flags are built afresh for each report.
    e.mouse.eventFlags = 0;
    const auto t = Now();

    // A wheel report changes neither the position nor the tracked buttons; it carries the buttons
    // held.
    if (m.wheel != 0) {
        e.what = evMouseWheel;
        e.mouse.buttons = lastButtons_;
        ready_.push_back(e);
        return;
    }
    // lastWhere_ is negative only before the first report, so that report makes no move event. A
    // move comes before the press or release made at the same report, and it resets the
    // auto-repeat timer.
    if (m.where != lastWhere_ && lastWhere_.x >= 0) {
        TEvent move = e;
        move.what = evMouseMove;
        move.mouse.buttons = lastButtons_;
        move.mouse.eventFlags = meMouseMoved;
        ready_.push_back(move);
        autoTime_ = t;
    }
    lastWhere_ = m.where;
    lastShift_ = m.controlKeyState;

    if (m.buttons != 0 && lastButtons_ == 0) {
        e.what = evMouseDown;
        e.mouse.buttons = m.buttons;
        // A second press of the same button at the same place soon after the
        // first one is a double click; a third press starts over.
        if (m.buttons == downButtons_ && m.where == downWhere_ && t - downTime_ <= DoubleDelay && !lastWasDouble_) {
            e.mouse.eventFlags |= meDoubleClick;
            lastWasDouble_ = true;
        } else {
            lastWasDouble_ = false;
        }
        downButtons_ = m.buttons;
        downWhere_ = m.where;
        downTime_ = t;
        // GetEvent repeats at autoTime_ plus AutoDelay, so the first auto event comes RepeatDelay
        // after the press: 440 ms by default.
        autoTime_ = t + RepeatDelay - AutoDelay;
        lastButtons_ = m.buttons;
        ready_.push_back(e);
    } else if (m.buttons == 0 && lastButtons_ != 0) {
        e.what = evMouseUp;
        e.mouse.buttons = lastButtons_;
        lastButtons_ = 0;
        ready_.push_back(e);
    } else {
        // A change among held buttons, such as a second button pressed, is recorded without an
        // event.
        lastButtons_ = m.buttons;
    }
}

void TEventQueue::Keep(TRawInput input) {
    switch (input.kind) {
    case TRawInput::Kind::Key: {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown = input.key;
        ready_.push_back(e);
        break;
    }
    case TRawInput::Kind::Mouse: TranslateMouse(input.mouse); break;
    case TRawInput::Kind::Resize: resized_ = true; break;
    case TRawInput::Kind::Paste: ready_.push_back(TEvent::Pasted(std::move(input.paste))); break;
    case TRawInput::Kind::Stop: stopSignal_ = input.signal; break;
    }
}

TEvent TEventQueue::GetEvent(int timeoutMs, bool& resized) {
    if (ready_.empty()) {
        // While a button is held the mouse repeats, so never wait longer than that.
        int wait = timeoutMs;
        if (lastButtons_ != 0) {
            // For example, with autoTime_ at 1000, AutoDelay 55 and now 1030, the repeat is due in
            // 25 ms; a negative timeout becomes that 25.
            const auto due = autoTime_ + AutoDelay - Now();
            const int dueMs = static_cast<int>(std::max<int64_t>(0, due.count()));
            wait = (wait < 0) ? dueMs : std::min(wait, dueMs);
        }
        // At most one input is read per call, though one mouse report can queue both a move and a
        // press.
        if (auto in = input_.Poll(wait)) Keep(std::move(*in));
    }
    // A resize is reported once, then cleared.
    resized = std::exchange(resized_, false);
    if (ready_.empty() && lastButtons_ != 0 && Now() >= autoTime_ + AutoDelay) {
        // Each auto event moves the timer to now, so the next comes AutoDelay later.
        autoTime_ = Now();
        TEvent e;
        e.what = evMouseAuto;
        e.mouse.where = lastWhere_;
        e.mouse.buttons = lastButtons_;
        e.mouse.controlKeyState = lastShift_;
        return e;
    }
    if (ready_.empty()) return TEvent{};
    TEvent e = ready_.front();
    ready_.pop_front();
    return e;
}

} // namespace tv
