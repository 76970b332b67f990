#pragma once
// Channel 0 of the 8253 timer, which drives IRQ 0 (18.2 times a second
// unless a program reprograms it) and which programs read for short delays.
// It runs from the host's monotonic clock.

#include <chrono>
#include <cstdint>

namespace kestrel::dos {

class ProgrammableTimer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kInputHertz = 1193181.67;

    explicit ProgrammableTimer(Clock::time_point start) : start_(start), nextTick_(start + Period()) {}

    // The number of IRQ 0 periods that have ended by `now` since the last call
    // (at most a few, so that a stalled host does not flood the program).
    unsigned TakeElapsedTicks(Clock::time_point now);
    Clock::time_point NextTick() const { return nextTick_; }
    Clock::duration Period() const;

    // Port 40h (channel 0 data) and 43h (mode/command).
    uint8_t ReadCounter(Clock::time_point now);
    void WriteCounter(uint8_t value, Clock::time_point now);
    void WriteCommand(uint8_t value, Clock::time_point now);

private:
    uint16_t CurrentCount(Clock::time_point now) const;

    uint32_t reload_ = 0x10000; // before nextTick_, which is computed from it
    Clock::time_point start_;
    Clock::time_point nextTick_;
    uint16_t latched_ = 0;
    bool latchValid_ = false;
    bool readHighNext_ = false;
    bool writeHighNext_ = false;
    uint8_t pendingLow_ = 0;
    uint8_t accessMode_ = 3; // low byte then high byte
};

} // namespace kestrel::dos
