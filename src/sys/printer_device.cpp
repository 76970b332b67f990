#include "sys/printer_device.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <unistd.h>

namespace kestrel {
namespace {

// Bytes are gathered into writes of this size (one pipe buffer's atom).
constexpr std::size_t kChunk = PIPE_BUF;

// Holds SIGPIPE back from this thread while it lives, so that a reader that
// went away makes the write fail with EPIPE instead of ending the program,
// whatever the program does with the signal otherwise. A SIGPIPE that the
// write raised is taken back before the signal is let through again.
class HeldBrokenPipe {
public:
    HeldBrokenPipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~HeldBrokenPipe() {
        if (!wasPending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                sigset_t pipe;
                sigemptyset(&pipe);
                sigaddset(&pipe, SIGPIPE);
                const timespec now{};
                while (::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {}
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldBrokenPipe(const HeldBrokenPipe&) = delete;
    HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;

private:
    sigset_t previous_{};
    bool wasPending_ = false;
};

int MillisecondsUntil(std::chrono::steady_clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Writes every byte to a non-blocking descriptor. The descriptor must take
// some bytes within `stall` each time it is full; else the write fails.
bool WriteWithin(int fd, std::string_view bytes, std::chrono::milliseconds stall) {
    const HeldBrokenPipe held;
    auto deadline = std::chrono::steady_clock::now() + stall;
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            deadline = std::chrono::steady_clock::now() + stall;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        pollfd ready{fd, POLLOUT, 0};
        const int waited = ::poll(&ready, 1, MillisecondsUntil(deadline));
        if (waited == 0) return false; // no progress within the bound
        if (waited < 0 && errno != EINTR) return false;
        // A closed reader shows as POLLERR; the next write says EPIPE.
    }
    return true;
}

} // namespace

PrinterDevice::PrinterDevice(PrinterLimits limits) : limits_(limits) {
    if (const char* path = std::getenv(kPrinterVariable)) path_ = path;
    held_.reserve(kChunk);
}

PrinterDevice::~PrinterDevice() { Finish(); }

bool PrinterDevice::Open() {
    opened_ = true;
    if (path_.empty()) return command_.Start();
    // Non-blocking: a pipe with nobody reading fails here rather than waiting
    // for a reader, and a device that stops taking bytes cannot hold a write.
    file_ =
        FileDescriptor(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
    return file_.valid();
}

void PrinterDevice::Write(char byte) {
    if (failed_ || finished_) return;
    if (!opened_ && !Open()) {
        Fail();
        return;
    }
    held_.push_back(byte);
    if (held_.size() >= kChunk && !Flush()) Fail();
}

bool PrinterDevice::Flush() {
    const int fd = path_.empty() ? command_.Input().get() : file_.get();
    const bool written = WriteWithin(fd, held_, limits_.stall);
    held_.clear();
    return written;
}

void PrinterDevice::Fail() {
    failed_ = true;
    held_.clear();
    // A command that cannot take the job will not finish it either.
    command_.Kill();
    file_.Close();
}

bool PrinterDevice::Finish() {
    if (finished_) return !failed_;
    finished_ = true;
    if (!opened_ || failed_) return !failed_;
    if (!held_.empty() && !Flush()) {
        Fail();
        return false;
    }
    const bool done = path_.empty() ? command_.Finish(limits_.exitWait) : file_.Close();
    if (!done) failed_ = true;
    return done;
}

} // namespace kestrel
