/*
 * Sends encoded screen frames over a non-blocking descriptor. Send keeps only the newest unsent
 * frame in next_. Pump moves that frame into writing_ once the previous one has gone out
 * completely, then writes as much as the descriptor takes. Drain repeats Pump, polling for room,
 * until a deadline. A write that fails for any reason other than EINTR or EAGAIN marks the sender
 * broken, and from then on Send, Pump and Drain write nothing.
 */
#include "dos/console/screen_frame_sender.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::dos {

ScreenFrameSender::ScreenFrameSender(int fd) : fd_(fd), broken_(fd < 0) {
    if (fd_ >= 0) {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) {
            ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
        }
    }
}

void ScreenFrameSender::Send(const ScreenFrame& frame) {
    // A repeated frame still pumps, so each call moves along whatever is held back.
    if (broken_ || last_ == frame) {
        Pump();
        return;
    }
    last_ = frame;
    // An older frame that has not begun is never worth sending now.
    next_ = EncodeScreenFrame(frame);
    Pump();
}

void ScreenFrameSender::Pump() {
    while (!broken_) {
        if (writing_.empty()) {
            if (next_.empty()) {
                return;
            }
            // Only an empty writing_ takes the next frame, so a partly written frame is finished
            // before another begins.
            writing_.swap(next_);
            next_.clear();
        }
        const ssize_t n = ::write(fd_, writing_.data(), writing_.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return; // the reader is behind: try again at the next call
        }
        if (n <= 0) {
            // The reader has gone (EPIPE): nobody will see another frame.
            broken_ = true;
            writing_.clear();
            next_.clear();
            return;
        }
        writing_.erase(0, static_cast<std::size_t>(n));
    }
}

void ScreenFrameSender::Drain(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (Pump(); !Idle(); Pump()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd descriptor{fd_, POLLOUT, 0};
        // On a timeout the rest waits for later Pump calls; otherwise the loop pumps again.
        if (::poll(&descriptor, 1, static_cast<int>(left.count())) == 0) {
            return;
        }
    }
}

} // namespace kestrel::dos
