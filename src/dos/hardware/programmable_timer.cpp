/*
 * Emulates channel 0 of the interval timer from the host clock rather than by counting. Loading a
 * reload value records start_ and the time of the first tick. CurrentCount works the down-counter
 * out from the time since start_, and TakeElapsedTicks reports how many whole periods passed since
 * its last call. The command port picks the byte access mode or latches the count for reading.
 */
#include "dos/hardware/programmable_timer.hpp"

namespace kestrel::dos {

namespace {

// Ticks reported per call are capped at four; when further behind, the schedule restarts one
// period from now and the extra ticks are dropped.
constexpr unsigned kMaxCatchUp = 4;

} // namespace

ProgrammableTimer::Clock::duration ProgrammableTimer::Period() const {
    const double seconds = static_cast<double>(reload_) / kInputHertz;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

unsigned ProgrammableTimer::TakeElapsedTicks(Clock::time_point now) {
    unsigned ticks = 0;
    while (now >= nextTick_) {
        nextTick_ += Period();
        if (++ticks == kMaxCatchUp) {
            if (now >= nextTick_) {
                nextTick_ = now + Period();
            }
            break;
        }
    }
    return ticks;
}

uint16_t ProgrammableTimer::CurrentCount(Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - start_).count() * kInputHertz;
    // Example: reload 1000 with 2350 input counts elapsed gives counted 350 and a returned count
    // of 650. A reload of 0x10000 at counted 0 returns 0 after the cast.
    const auto counted = static_cast<uint64_t>(elapsed) % reload_;
    return static_cast<uint16_t>(reload_ - counted);
}

uint8_t ProgrammableTimer::ReadCounter(Clock::time_point now) {
    const uint16_t value = latchValid_ ? latched_ : CurrentCount(now);
    uint8_t byte = 0;
    if (accessMode_ == 1) {
        byte = static_cast<uint8_t>(value);
        latchValid_ = false;
    } else if (accessMode_ == 2) {
        byte = static_cast<uint8_t>(value >> 8);
        latchValid_ = false;
    } else {
        // In low-then-high mode the low byte comes first, and a latch is released only after the
        // high byte is read.
        byte = readHighNext_ ? static_cast<uint8_t>(value >> 8) : static_cast<uint8_t>(value);
        if (readHighNext_) {
            latchValid_ = false;
        }
        readHighNext_ = !readHighNext_;
    }
    return byte;
}

void ProgrammableTimer::WriteCounter(uint8_t value, Clock::time_point now) {
    uint32_t reload = 0;
    if (accessMode_ == 3) {
        if (!writeHighNext_) {
            pendingLow_ = value;
            writeHighNext_ = true;
            return;
        }
        writeHighNext_ = false;
        reload = static_cast<uint32_t>(pendingLow_ | (value << 8));
    } else if (accessMode_ == 1) {
        reload = value;
    } else {
        // Mode 2 loads only the high byte, so a write of 12h gives a reload of 1200h.
        reload = static_cast<uint32_t>(value << 8);
    }
    // A written count of 0 means 65536.
    reload_ = reload == 0 ? 0x10000 : reload;
    start_ = now;
    nextTick_ = now + Period();
}

void ProgrammableTimer::WriteCommand(uint8_t value, Clock::time_point now) {
    if ((value >> 6) != 0) {
        return; // channels 1 and 2 are not wired to anything a program sees
    }
    const uint8_t access = (value >> 4) & 3;
    // Access bits 00 latch the count as of now; reads return that latched value until it is
    // released.
    if (access == 0) {
        latched_ = CurrentCount(now);
        latchValid_ = true;
        readHighNext_ = false;
        return;
    }
    accessMode_ = access;
    readHighNext_ = false;
    writeHighNext_ = false;
}

} // namespace kestrel::dos
