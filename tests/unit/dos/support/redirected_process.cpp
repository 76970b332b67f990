/*
 * Runs a program with standard input from a file and standard output and error caught through two
 * pipes, optionally passing extra descriptors down as 3, 4 and so on. Pump polls both read ends
 * and appends what arrives to output_ and error_, up to kKeptOutput bytes each. At end of file it
 * closes that pipe and sets its descriptor to -1. WaitForOutput, WaitForError and WaitForExit loop
 * over Pump until their text appears, the pipe closes or a deadline passes; WaitForExit also kills
 * and reaps a program that outlives its limit.
 */
#include "unit/dos/support/redirected_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "support/terminal/child_status.hpp"

namespace kestrel::dos::test {

RedirectedProcess::RedirectedProcess(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workingDirectory, const std::filesystem::path& input,
                                     const std::vector<int>& passed) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    // Both pipes are close-on-exec, so the program keeps only the copies dup2 places on 1 and 2.
    // If a pipe cannot be made, pid_ stays -1 and Started reports false.
    if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // Its own session: no controlling terminal, as under a pipeline in a
        // script, so that nothing reaches the test's terminal.
        setsid();
        const int in = open(input.c_str(), O_RDONLY);
        // A failure to open the input, change directory or redirect any of the three standard
        // descriptors ends the child with 126 before exec.
        if (in < 0 || chdir(workingDirectory.c_str()) != 0 || dup2(in, 0) < 0 || dup2(outputPipe[1], 1) < 0 ||
            dup2(errorPipe[1], 2) < 0) {
            _exit(126);
        }
        // Out of the way first, so that none is overwritten before it moves.
        constexpr int kAside = 64;
        std::array<int, 8> aside{};
        // At most eight descriptors can be passed, the size of `aside`.
        if (passed.size() > aside.size()) {
            _exit(126);
        }
        for (std::size_t i = 0; i < passed.size(); ++i) {
            aside[i] = fcntl(passed[i], F_DUPFD_CLOEXEC, kAside);
        }
        for (std::size_t i = 0; i < passed.size(); ++i) {
            // dup2 leaves the new descriptor without close-on-exec, so 3+i survives execv, while
            // the aside copies made with F_DUPFD_CLOEXEC are closed by it.
            if (aside[i] < 0 || dup2(aside[i], 3 + static_cast<int>(i)) < 0) {
                _exit(126);
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its write ends so that reads reach end of file once every writer on the
    // child's side has closed its copy.
    close(outputPipe[1]);
    close(errorPipe[1]);
    outputFd_ = outputPipe[0];
    errorFd_ = errorPipe[0];
}

RedirectedProcess::~RedirectedProcess() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {outputFd_, errorFd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void RedirectedProcess::Signal(int signal) {
    if (pid_ > 0 && !status_) {
        kill(pid_, signal);
    }
}

void RedirectedProcess::Pump(int timeoutMilliseconds) {
    std::array<pollfd, 2> descriptors = {pollfd{outputFd_, POLLIN, 0}, pollfd{errorFd_, POLLIN, 0}};
    if (poll(descriptors.data(), descriptors.size(), timeoutMilliseconds) <= 0) {
        return;
    }
    std::array<std::string*, 2> kept = {&output_, &error_};
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        // POLLHUP is accepted as well, so a hung-up pipe is still read once, and that read sees
        // the end of file that closes it.
        if ((descriptors[i].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        std::array<char, 4096> buffer{};
        const ssize_t n = read(descriptors[i].fd, buffer.data(), buffer.size());
        // poll ignores an entry whose descriptor is negative, so a pipe closed here drops out of
        // later polls.
        if (n <= 0) {
            close(descriptors[i].fd);
            (i == 0 ? outputFd_ : errorFd_) = -1;
            continue;
        }
        std::string& text = *kept[i];
        // Once the cap is reached, room is 0 and the bytes are read only to keep the pipe
        // draining. With 65530 bytes kept and 100 read, 6 are appended.
        const std::size_t room = kKeptOutput - std::min(kKeptOutput, text.size());
        text.append(buffer.data(), std::min(static_cast<std::size_t>(n), room));
    }
}

bool RedirectedProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
        // A closed pipe means the text can no longer arrive, so this fails without waiting out the
        // limit.
        if (outputFd_ < 0 || std::chrono::steady_clock::now() >= end) {
            return false;
        }
        Pump(10);
    }
    return true;
}

bool RedirectedProcess::WaitForError(std::string_view text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (error_.find(text) == std::string::npos) {
        if (errorFd_ < 0 || std::chrono::steady_clock::now() >= end) {
            return false;
        }
        Pump(10);
    }
    return true;
}

std::optional<int> RedirectedProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        if ((status_ = harness::ReapIfEnded(pid_))) break;
        if (std::chrono::steady_clock::now() >= end) {
            // After the kill the child is reaped and pid_ set to -1, so Signal and the destructor
            // skip it.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return std::nullopt;
        }
        Pump(10);
    }
    // After the exit, reading goes on until both pipes reach end of file, so the whole output is
    // kept; this also waits for any other process that still holds a write end.
    while (outputFd_ >= 0 || errorFd_ >= 0) {
        Pump(50);
    }
    return status_;
}

} // namespace kestrel::dos::test
