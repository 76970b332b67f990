#include "shell/startup_banner.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "shell/version.hpp"
#include "tv/term/terminal_restore.hpp"
#include "tv/term/unique_fd.hpp"
#include "util/seconds_of_day.hpp"

namespace kestrel {

std::string BannerText() {
    return std::string("\r\n") + kVersionLine + "  -  an IDE for the NetWide Assembler\r\n" +
           "The KESTREL Integrated Development Environment\r\n" + "\r\n";
}

void WaitForKeyOrSeconds(long limit, const std::function<bool(int)>& keyPressed,
                         const std::function<long()>& secondsOfDay) {
    const long start = secondsOfDay();
    while (std::labs(start - secondsOfDay()) <= limit) {
        if (keyPressed(100)) return;
    }
}

namespace {

// Reads and discards one key (all bytes of an escape sequence) from a
// terminal in non-canonical mode; true when there was one.
bool ReadAndDiscardKey(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[64];
    if (read(fd, buf, sizeof buf) <= 0) return false;
    // The rest of a sequence follows within a few milliseconds.
    while (poll(&p, 1, 30) > 0 && read(fd, buf, sizeof buf) > 0) {
    }
    return true;
}

} // namespace

void ShowStartupBanner() {
    // The terminal the program will run on, even when the standard streams
    // are redirected: a key pressed here must not reach the desktop.
    tv::UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    const int fd = terminal ? terminal.get() : STDIN_FILENO;
    termios saved{};
    const bool tty = isatty(fd) && tcgetattr(fd, &saved) == 0;
    if (tty) {
        // Every key is just a key here, Ctrl+C and Ctrl+S included, and the
        // terminal comes back as it was even if the program is killed now.
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
        raw.c_iflag &= static_cast<tcflag_t>(~IXON);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tv::ArmTerminalRestore(fd, saved);
        tcsetattr(fd, TCSANOW, &raw);
    }
    // Shown once the keys are keys: a Ctrl+C at the first sight of it is read
    // like any other.
    const int out = terminal ? terminal.get() : STDOUT_FILENO;
    const std::string text = BannerText();
    std::fflush(stdout);
    [[maybe_unused]] const ssize_t written = ::write(out, text.data(), text.size());
    WaitForKeyOrSeconds(
        2, [&](int timeoutMs) { return tty ? ReadAndDiscardKey(fd, timeoutMs) : (usleep(timeoutMs * 1000), false); },
        [] { return static_cast<long>(SecondsOfDay()); });
    if (tty) {
        tv::DisarmTerminalRestore();
        tcsetattr(fd, TCSANOW, &saved);
    }
}

bool ShowLogo(const std::string&) { return false; }

} // namespace kestrel
