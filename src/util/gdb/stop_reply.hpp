#pragma once
// What a stub's stop reply says: the program stopped by a signal (S or T,
// with the signal's number), ended with an exit status (W), or ended by a
// signal (X).

#include <optional>
#include <string_view>

namespace kestrel {

struct StopReply {
    enum class Kind { Stopped, Exited, Killed };
    Kind kind = Kind::Stopped;
    // The signal (Stopped, Killed) or the exit status (Exited).
    int value = 0;

    friend bool operator==(const StopReply&, const StopReply&) = default;
};

// The signals a stub stops with.
namespace stop_signal {
inline constexpr int kInterrupt = 2;  // the debugger asked (SIGINT)
inline constexpr int kIllegal = 4;    // an invalid opcode (SIGILL)
inline constexpr int kTrap = 5;       // a step or a breakpoint (SIGTRAP)
inline constexpr int kArithmetic = 8; // divide error, coprocessor exception (SIGFPE)
inline constexpr int kSegment = 11;   // a general protection or stack fault (SIGSEGV)
} // namespace stop_signal

// Nothing for a reply that is none of these (an error, "OK", console output).
std::optional<StopReply> ParseStopReply(std::string_view reply);

} // namespace kestrel
