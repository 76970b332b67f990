#include "sys/key_read.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace kestrel {

namespace {

// The bytes of one key (an escape sequence) arrive together; whatever comes
// within this time after the last byte still belongs to the same key.
constexpr int kSequenceGapMs = 30;

constexpr char kEscape = '\x1b';

struct ReadResult {
    bool any = false;    // bytes came (false: end of input or an error)
    bool escape = false; // one of them began an escape sequence
};

ReadResult ReadSome(int fd) {
    std::array<char, 64> bytes{};
    for (;;) {
        const ssize_t count = ::read(fd, bytes.data(), bytes.size());
        if (count >= 0) {
            const auto end = bytes.begin() + count;
            return {count > 0, std::find(bytes.begin(), end, kEscape) != end};
        }
        if (errno != EINTR) return {};
    }
}

// Waits until the terminal has a byte (or has hung up); false when the time
// ran out or the cancel descriptor became readable first.
bool KeyArrives(int fd, int timeoutMs, int cancelFd) {
    for (;;) {
        pollfd ready[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int count = ::poll(ready, 2, timeoutMs);
        if (count < 0) {
            if (errno == EINTR && timeoutMs < 0) continue;
            return errno != EINTR; // an error: the read will tell
        }
        if (count == 0 || (ready[1].revents & POLLIN)) return false;
        if (ready[0].revents != 0) return true;
    }
}

bool MoreArrives(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, kSequenceGapMs) > 0 && (ready.revents & POLLIN) != 0;
}

} // namespace

bool ReadKeyPress(int fd, int timeoutMs, int cancelFd) {
    if (!KeyArrives(fd, timeoutMs, cancelFd)) return false;
    ReadResult read = ReadSome(fd);
    if (!read.any) return false;
    // Only an escape sequence may still be on its way: any other key is
    // whole at once, and waiting for more would only delay the answer to it.
    while (read.escape && MoreArrives(fd)) {
        read = ReadSome(fd);
        if (!read.any) break;
        read.escape = true;
    }
    return true;
}

} // namespace kestrel
