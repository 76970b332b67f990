#pragma once
// Runs a piece of test code in a child process that leads a session of its
// own, with a fresh pseudo-terminal as its controlling terminal and standard
// input, output and error: the situation of a program started from a shell,
// without touching the terminal the tests run in.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace kestrel::testing {

class TerminalSession {
public:
    TerminalSession() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slaveName_ = ::ptsname(master_);
    }
    ~TerminalSession() {
        if (master_ >= 0) ::close(master_);
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool Valid() const { return !slaveName_.empty(); }

    // Bytes as if typed on the terminal's keyboard.
    void Type(std::string_view bytes) const {
        [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }

    // Closes the terminal, as when its window is closed: the session is hung up.
    void HangUp() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    // Waits until the terminal's line discipline passes keys on one by one
    // and untouched (canonical mode and signal keys off), as a program that
    // reads single keys sets it. Gives up when the child has ended.
    void WaitForSingleKeyMode(pid_t child) const {
        for (;;) {
            termios mode{};
            if (::tcgetattr(master_, &mode) != 0 || (mode.c_lflag & (ICANON | ISIG)) == 0) return;
            siginfo_t ended{};
            if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                ended.si_pid != 0)
                return;
            ::usleep(1000);
        }
    }

    // Runs the body in the session and answers its result (0 for success),
    // or -1 when the child could not be set up or did not end normally.
    // meanwhile runs here while the body runs.
    int Run(const std::function<int()>& body, const std::function<void(pid_t child)>& meanwhile = {}) const {
        const pid_t pid = ::fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            // Only this side may hold the terminal's other end, so that
            // closing it here hangs the terminal up.
            ::close(master_);
            ::setsid();
            const int slave = ::open(slaveName_.c_str(), O_RDWR); // becomes the controlling terminal
            if (slave < 0) ::_exit(100);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            if (slave > 2) ::close(slave);
            ::_exit(body());
        }
        if (meanwhile) meanwhile(pid);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int master_ = -1;
    std::string slaveName_;
};

} // namespace kestrel::testing
