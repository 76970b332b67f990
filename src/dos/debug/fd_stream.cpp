#include "dos/debug/fd_stream.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::dos {

FdStream::~FdStream() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::size_t> FdStream::Read(std::span<uint8_t> buffer, bool wait) {
    pollfd ready{fd_, POLLIN, 0};
    for (;;) {
        const int found = ::poll(&ready, 1, wait ? -1 : 0);
        if (found < 0 && errno == EINTR) {
            // A signal: the caller looks at whether it was asked to stop.
            return 0;
        }
        if (found < 0) {
            return std::nullopt;
        }
        if (found == 0) {
            return 0;
        }
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(n);
    }
}

bool FdStream::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // A socket whose peer has gone must not raise SIGPIPE; a pipe cannot
        // take the flag, and its writer sees EPIPE once the signal is ignored.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            n = ::write(fd_, bytes.data(), bytes.size());
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace kestrel::dos
