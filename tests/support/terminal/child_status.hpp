#pragma once
// How a child ended, as a shell reports it: its exit status, or 128 plus the
// signal that ended it; and whether it has ended, without waiting.

#include <sys/types.h>
#include <sys/wait.h>

#include <optional>

namespace harness {

inline int ShellStatus(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

inline std::optional<int> ReapIfEnded(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
    return ShellStatus(status);
}

} // namespace harness
