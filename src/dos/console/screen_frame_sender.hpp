#pragma once
// The machine's screen frames to a front end over a descriptor (a pipe or a
// socket) that must never hold the machine up: writes never block, and
// while the reader is behind only the newest frame waits. A frame begun is
// always finished before the next one starts, so the stream never carries
// a cut frame.

#include <chrono>
#include <optional>
#include <string>

#include "util/screen/screen_frame.hpp"

namespace kestrel::dos {

class ScreenFrameSender {
public:
    // `fd` is not owned; it is made non-blocking. A negative one sends nothing.
    explicit ScreenFrameSender(int fd);

    // Sends the frame unless it is the one sent last (as far as the reader
    // has let it go out; the rest waits for Pump).
    void Send(const ScreenFrame& frame);
    // Writes what the descriptor takes now.
    void Pump();
    // Writes everything held back, waiting up to `timeout` for the reader.
    void Drain(std::chrono::milliseconds timeout);
    // Whether everything has gone out (or can never go: the reader is gone).
    bool Idle() const { return broken_ || (writing_.empty() && next_.empty()); }

private:
    int fd_;
    std::optional<ScreenFrame> last_; // the newest frame given to send
    std::string writing_;             // the unsent end of the frame on its way
    std::string next_;                // the newest frame not yet begun
    bool broken_ = false;
};

} // namespace kestrel::dos
