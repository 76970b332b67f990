#pragma once
// The system's print command, `lpr` found on PATH, started with no arguments
// and reading the job from a pipe. Its own output goes to /dev/null, so that
// nothing it says lands on the full-screen display; it runs in a process
// group of its own, so that ending it ends whatever it started too.

#include <chrono>
#include <optional>
#include <sys/types.h>

#include "sys/file_descriptor.hpp"

namespace kestrel {

class PrintCommand {
public:
    PrintCommand() = default;
    // A command still running is killed and reaped.
    ~PrintCommand();
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;

    // Starts the command; false when it cannot be started (not on PATH, not
    // executable, no pipe). On success Input() is the pipe's writing end,
    // non-blocking and close-on-exec.
    bool Start();
    FileDescriptor& Input() { return input_; }

    // Closes the input and waits at most `bound` for the command to end;
    // true when it ended with exit code 0. A command still there after the
    // bound is killed (the job counts as failed). The exit code 127 of a
    // command the system could not run counts as a failure like any other.
    bool Finish(std::chrono::milliseconds bound);
    // Kills the command at once, after a write that can go no further.
    void Kill();

private:
    // Whether the command has ended; status is then its wait status, or none
    // when its end could not be learned.
    bool Reap(bool block, std::optional<int>& status);

    FileDescriptor input_;
    pid_t pid_ = -1;
};

} // namespace kestrel
