#include "shell/startup_banner.hpp"

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "shell/version.hpp"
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
    const std::string text = BannerText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    const int fd = STDIN_FILENO;
    termios saved{};
    const bool tty = isatty(fd) && tcgetattr(fd, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &raw);
    }
    WaitForKeyOrSeconds(
        2, [&](int timeoutMs) { return tty ? ReadAndDiscardKey(fd, timeoutMs) : (usleep(timeoutMs * 1000), false); },
        [] { return static_cast<long>(SecondsOfDay()); });
    if (tty) tcsetattr(fd, TCSANOW, &saved);
}

bool ShowLogo(const std::string&) { return false; }

} // namespace kestrel
