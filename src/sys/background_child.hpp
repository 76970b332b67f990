#pragma once
// A child program that runs beside the caller, without the terminal: a
// debugged program's machine, talked to over descriptors handed to it. It
// reads and writes /dev/null on its standard input and output, its
// standard error goes where the caller says, and the descriptors it is
// handed become its 3, 4, ... in order. It has a process group of its own;
// the owner ends the group and reaps the child when it goes, and the
// child is killed when the caller ends without doing so (a signal, a crash).

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace kestrel {

class BackgroundChild {
public:
    // Starts argv[0] (a path used as it stands). `errorFd` becomes its
    // standard error (-1: /dev/null); `handed` its descriptors from 3 on.
    // On failure the answer is empty and `error` holds the errno.
    static std::optional<BackgroundChild> Start(std::span<const std::string> argv, int errorFd,
                                                std::span<const int> handed, int& error);

    BackgroundChild(BackgroundChild&& other) noexcept : pid_(other.pid_), ended_(other.ended_) { other.pid_ = -1; }
    BackgroundChild& operator=(BackgroundChild&&) = delete;
    BackgroundChild(const BackgroundChild&) = delete;
    BackgroundChild& operator=(const BackgroundChild&) = delete;
    // Kills what is still running of it and reaps it.
    ~BackgroundChild();

    pid_t Pid() const { return pid_; }
    // How it ended (see ExitWordOf), waiting up to `timeout` for the end;
    // nothing while it runs.
    std::optional<std::uint16_t> Ended(std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    // Ends its process group at once (SIGKILL).
    void Kill();

private:
    explicit BackgroundChild(pid_t pid) : pid_(pid) {}

    pid_t pid_;
    std::optional<std::uint16_t> ended_;
};

} // namespace kestrel
