/*
 * Adapts a file descriptor to ByteStream. Read polls before reading, so it can return at once with
 * nothing, and Write hands the whole buffer to WriteAllToPeer.
 */
#include "dos/debug/fd_stream.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "sys/file_descriptor.hpp"

namespace kestrel::dos {

FdStream::~FdStream() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::size_t> FdStream::Read(std::span<uint8_t> buffer, bool wait) {
    pollfd ready{fd_, POLLIN, 0};
    for (;;) {
        // A timeout of -1 blocks until data, a hangup or an error arrives; 0 only checks and
        // returns.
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
        // A read of zero bytes means the peer closed; like a failed read, it ends the stream.
        if (n <= 0) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(n);
    }
}

bool FdStream::Write(std::string_view bytes) { return WriteAllToPeer(fd_, bytes); }

} // namespace kestrel::dos
