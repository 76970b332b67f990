#pragma once
// Tells a program that only asks "is a key there?" in a loop from one that
// works, so that the machine can sleep through the rest of a timer tick
// instead of spinning a host core, as the idle drivers of DOS did. The
// program sees the same answers, only fewer of them per tick.

#include <cstdint>

#include "dos/cpu/registers.hpp"

namespace kestrel::dos {

// What a host call is to the idle count, judged before it runs.
enum class IdleRole : uint8_t {
    Neutral,  // leaves the count alone (the timer, the mouse, the clock)
    KeyPoll,  // INT 16h AH=01h/11h, INT 21h AH=0Bh, or AH=06h with DL=FFh
    Activity, // output, a key read, any other DOS call: the program works
};

IdleRole IdleRoleOf(uint8_t hostCall, const Registers& regs);

// Whether a key poll of `function` (AH before the call) that has run
// answered "no key", from the registers and the flags it hands back.
bool PollFoundNoKey(uint8_t hostCall, uint8_t function, const Registers& regs, uint16_t callerFlags);

class IdlePolls {
public:
    // Empty polls in a row within one tick before the machine sleeps. A
    // program's own poll loop reaches it in well under a millisecond, while
    // a program that checks the keyboard once per frame of real work never
    // gets there; and a program that counts its polls per tick still counts
    // at least this many.
    static constexpr unsigned kEmptyPollsBeforeSleep = 16;
    // Instructions between two polls above which the program counts as
    // working (drawing, computing) rather than waiting: a poll loop runs a
    // handful, a short delay loop a few hundred.
    static constexpr uint64_t kWorkBetweenPolls = 4096;

    // The processor ran `instructions`; once per slice, so the hot path
    // stays one addition.
    void Ran(uint64_t instructions) { sinceLastPoll_ += instructions; }

    // A poll answered "no key" while the BIOS tick count was `tick`: true
    // when the program has only polled long enough this tick to sleep.
    bool EmptyPoll(uint32_t tick);

    // A key came, or the program did something else than polling.
    void Activity() { emptyPolls_ = 0; }

    void Slept() { ++sleeps_; }
    // Sleeps taken for polling so far, for tests and benchmarks.
    uint64_t Sleeps() const { return sleeps_; }

private:
    unsigned emptyPolls_ = 0;
    uint32_t tick_ = 0;
    uint64_t sinceLastPoll_ = 0;
    uint64_t sleeps_ = 0;
};

} // namespace kestrel::dos
