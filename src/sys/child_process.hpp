#pragma once
// What every way of running a child shares: the child's side between fork
// and exec, learning whether the exec worked, and reading how it ended.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kestrel {

// How long a child asked to end may take before it is killed.
inline constexpr auto kEndGrace = std::chrono::seconds(2);

// argv as execv takes it; the strings must outlive the answer.
std::vector<char*> ExecArguments(std::span<const std::string> argv);

// Runs in the child between fork and exec (async-signal-safe calls only):
// the signals a fresh program expects at their defaults, none blocked, and
// none of the caller's other open files (those from `firstClosed` on; the
// ones below it were set up for the child); then the exec. A failed exec
// writes its errno to reportFd and ends the child.
[[noreturn]] void ExecAsFreshProgram(const std::vector<char*>& argv, int reportFd, int firstClosed = 3);

// Answers the errno of a failed exec, or 0 once the exec succeeded (the
// close-on-exec pipe then closes without a word).
int ReadStartError(int readFd);

// What DOS reports for a wait status: 0x01nn for signal nn, else the exit code.
std::uint16_t ExitWordOf(int status);

// Ends a child (or with a negative pid its process group) as a closed
// terminal would: SIGHUP, which an interactive shell obeys where it ignores
// SIGTERM; SIGTERM for a program that ignores hang-ups; SIGCONT so that a
// stopped one sees them.
void AskToEnd(pid_t target);

int MillisecondsUntil(std::chrono::steady_clock::time_point when);

} // namespace kestrel
