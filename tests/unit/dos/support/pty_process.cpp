/*
 * Runs a program on a fresh pseudo-terminal of a given size, lets a test type at it, and feeds
 * what it draws into a VirtualTerminal. The constructor forks the child with settings read from a
 * probe pseudo-terminal, so InitialSettings reports what the child started with. Pump reads one
 * chunk of master output into the emulator, and WaitUntil and WaitForExit loop over Pump against a
 * deadline. Once status_ holds an exit status the child has been reaped, and Signal and the
 * destructor leave that pid alone.
 */
#include "unit/dos/support/pty_process.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "unit/dos/support/child_status.hpp"

namespace kestrel::dos::test {

PtyProcess::PtyProcess(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                       int rows, int columns)
{
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The const_cast only fits execv's char* array; the strings are borrowed from `arguments`,
        // and the child execs before the constructor returns.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The kernel's default settings of a new pseudo-terminal, made explicit so
    // that they are known before the program can change them.
    int probeMaster = -1;
    int probeSlave = -1;
    // If the probe cannot be opened, initial_ stays zero-filled and forkpty is given those
    // settings.
    if (openpty(&probeMaster, &probeSlave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(probeSlave, &initial_);
        close(probeSlave);
        close(probeMaster);
    }
    pid_ = forkpty(&master_, nullptr, &initial_, &size);
    if (pid_ == 0) {
        if (chdir(workingDirectory.c_str()) != 0) {
            // Exit code 126 marks a failed directory change, apart from 127 for a failed exec.
            _exit(126);
        }
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        execv(argv[0], argv.data());
        _exit(127);
    }
}

PtyProcess::~PtyProcess()
{
    if (pid_ > 0 && !status_) {
        // A child still running is killed and reaped, so no zombie outlives the object.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

void PtyProcess::Type(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        // On an error or a zero-byte write, the rest of the input is dropped.
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtyProcess::Signal(int signal)
{
    if (pid_ > 0 && !status_) {
        kill(pid_, signal);
    }
}

bool PtyProcess::Pump(VirtualTerminal& terminal, int timeoutMilliseconds)
{
    pollfd descriptor{master_, POLLIN, 0};
    // A timeout and a poll error both count as no output; false ends WaitForExit's draining loop.
    if (poll(&descriptor, 1, timeoutMilliseconds) <= 0) {
        return false;
    }
    std::array<char, 4096> buffer{};
    const ssize_t n = read(master_, buffer.data(), buffer.size());
    if (n <= 0) {
        return false;
    }
    terminal.Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    return true;
}

bool PtyProcess::WaitUntil(VirtualTerminal& terminal, const std::function<bool()>& done,
                           std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        // Polling in 20 ms slices rechecks done() at least that often, so a call can end up to
        // about 20 ms after the limit.
        Pump(terminal, 20);
    }
    return true;
}

std::optional<int> PtyProcess::WaitForExit(VirtualTerminal& terminal, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        // The assignment inside the condition stores the status as soon as the child is reaped,
        // and the loop stops.
        if ((status_ = ReapIfEnded(pid_))) break;
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        Pump(terminal, 20);
    }
    // Output still buffered in the master is read until a 50 ms poll finds none, so the final
    // screen is complete.
    while (Pump(terminal, 50)) {
    }
    return status_;
}

termios PtyProcess::Settings() const
{
    termios settings{};
    tcgetattr(master_, &settings);
    return settings;
}

} // namespace kestrel::dos::test
