#pragma once
// Whether a child has ended, without waiting: its exit status, or 128 plus
// the signal that ended it, as a shell reports it.

#include <sys/types.h>
#include <sys/wait.h>

#include <optional>

namespace kestrel::dos::test {

inline std::optional<int> ReapIfEnded(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace kestrel::dos::test
