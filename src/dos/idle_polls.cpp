/*
 * Sorts host calls into polls, work and neither before they run, and reads the answer a finished
 * poll gave. It also counts empty polls within one BIOS tick. The machine asks IdleRoleOf first,
 * runs the service, then asks PollFoundNoKey. Only when that answer is "no key" does it call
 * EmptyPoll, whose true result allows a sleep.
 */
#include "dos/idle_polls.hpp"

#include "dos/cpu/flags.hpp"
#include "dos/host_call.hpp"

namespace kestrel::dos {

namespace {

constexpr uint8_t kKeyAvailable = 0x01;
constexpr uint8_t kExtendedKeyAvailable = 0x11;
constexpr uint8_t kReadKey = 0x00;
constexpr uint8_t kExtendedReadKey = 0x10;
constexpr uint8_t kDirectConsole = 0x06;
constexpr uint8_t kDirectConsoleInput = 0xFF; // DL of AH=06h that reads
constexpr uint8_t kInputStatus = 0x0B;

bool IsDirectConsoleInput(const Registers& regs) {
    return regs.Byte(AH) == kDirectConsole && regs.Byte(DL) == kDirectConsoleInput;
}

} // namespace

IdleRole IdleRoleOf(uint8_t hostCall, const Registers& regs) {
    const uint8_t function = regs.Byte(AH);
    switch (hostCall) {
    case host_call::kKeyboard:
        if (function == kKeyAvailable || function == kExtendedKeyAvailable) {
            return IdleRole::KeyPoll;
        }
        // AH=00h and 10h wait for a key and count as activity; any other INT 16h function leaves
        // the count alone.
        return function == kReadKey || function == kExtendedReadKey ? IdleRole::Activity : IdleRole::Neutral;
    case host_call::kDos:
        // Any other DOS function counts as work, so a loop that mixes polls with file or screen
        // calls never reaches a sleep.
        return function == kInputStatus || IsDirectConsoleInput(regs) ? IdleRole::KeyPoll : IdleRole::Activity;
    case host_call::kVideo:
    case host_call::kFastConsoleOutput: return IdleRole::Activity;
    default: return IdleRole::Neutral;
    }
}

bool PollFoundNoKey(uint8_t hostCall, uint8_t function, const Registers& regs, uint16_t callerFlags) {
    // INT 16h and DOS's direct console input say "none" with ZF set; the
    // input status with AL=00h.
    if (hostCall == host_call::kDos && function == kInputStatus) {
        return regs.Byte(AL) == 0x00;
    }
    return (callerFlags & flag::ZF) != 0;
}

bool IdlePolls::EmptyPoll(uint32_t tick) {
    // This must be read before the reset below. For example, 5000 instructions since the previous
    // poll exceeds 4096, so the run restarts just as a new tick restarts it.
    const bool working = sinceLastPoll_ > kWorkBetweenPolls;
    sinceLastPoll_ = 0;
    if (working || tick != tick_) {
        tick_ = tick;
        emptyPolls_ = 0;
    }
    // Example: the sixteenth empty poll in one tick, with little work between polls, returns true,
    // and so does each later one until something resets the count.
    return ++emptyPolls_ >= kEmptyPollsBeforeSleep;
}

} // namespace kestrel::dos
