#include "sys/key_wait.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kestrel {

namespace {

// The bytes of one key (an escape sequence) arrive together; whatever comes
// within this time after the first byte still belongs to the same key.
constexpr int kSequenceGapMs = 30;

bool ReadSome(int fd)
{
    std::array<char, 64> bytes{};
    for (;;) {
        const ssize_t count = ::read(fd, bytes.data(), bytes.size());
        if (count >= 0)
            return count > 0;
        if (errno != EINTR)
            return false;
    }
}

// Waits until the terminal has a byte (or has hung up); false when the end
// request came first.
bool KeyArrives(int fd, int endRequestFd)
{
    for (;;) {
        pollfd ready[2] = {{fd, POLLIN, 0}, {endRequestFd, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return true;  // the read will tell
        }
        if (ready[1].revents & POLLIN)
            return false;
        if (ready[0].revents != 0)
            return true;
    }
}

bool MoreArrives(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, kSequenceGapMs) > 0 && (ready.revents & POLLIN) != 0;
}

} // namespace

void WaitForKeyPress(int endRequestFd)
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    termios normal{};
    if (::tcgetattr(fd, &normal) == 0) {
        // Ctrl+C is a key like any other here, not a signal to the waiting program.
        termios single = normal;
        single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
        single.c_cc[VMIN] = 1;
        single.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &single);
        if (KeyArrives(fd, endRequestFd) && ReadSome(fd)) {
            while (MoreArrives(fd) && ReadSome(fd)) {
            }
        }
        ::tcsetattr(fd, TCSANOW, &normal);
    }
    ::close(fd);
}

} // namespace kestrel
