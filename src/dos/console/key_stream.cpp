#include "dos/console/key_stream.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <thread>

namespace kestrel::dos {

namespace {

// How long the bytes of one escape sequence may take to arrive, as on the
// terminal.
constexpr auto kEscapeTimeout = std::chrono::milliseconds(30);

} // namespace

bool KeyStream::Readable(int timeoutMilliseconds) const {
    pollfd descriptor{fd_, POLLIN, 0};
    const int ready = ::poll(&descriptor, 1, timeoutMilliseconds);
    return ready > 0 && (descriptor.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void KeyStream::Take(std::vector<KeyStroke>& keys, std::vector<PointerEvent>* pointer) {
    const auto now = std::chrono::steady_clock::now();
    bool gotBytes = false;
    while (!ended_ && Readable(0)) {
        std::array<uint8_t, 256> bytes{};
        const ssize_t n = ::read(fd_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            break;
        }
        if (n <= 0) {
            ended_ = true;
            break;
        }
        decoder_.Feed(std::span<const uint8_t>(bytes.data(), static_cast<std::size_t>(n)), keys, pointer);
        gotBytes = true;
        lastBytes_ = now;
    }
    // An Escape at the very end is the Escape key: no sequence can follow it.
    if (!gotBytes && decoder_.HasPending() && (ended_ || now - lastBytes_ >= kEscapeTimeout)) {
        decoder_.Flush(keys, pointer);
    }
}

void KeyStream::Wait(std::chrono::milliseconds timeout) {
    if (decoder_.HasPending()) {
        timeout = std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(kEscapeTimeout));
    }
    if (ended_) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    // A descriptor at its end stays readable: the next Take finds the end,
    // and from then on the wait sleeps.
    static_cast<void>(Readable(static_cast<int>(timeout.count())));
}

} // namespace kestrel::dos
