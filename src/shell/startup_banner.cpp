#include "shell/startup_banner.hpp"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "shell/version.hpp"
#include "sys/console_terminal.hpp"
#include "sys/key_read.hpp"
#include "sys/terminal_mode.hpp"
#include "term/terminal_restore.hpp"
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

void ShowStartupBanner() {
    // The terminal the program will run on, even when the standard streams
    // are redirected: a key pressed here must not reach the desktop.
    const ConsoleTerminal terminal;
    const int fd = terminal.Input();
    // Every key is just a key here, Ctrl+C and Ctrl+S included, and the
    // terminal comes back as it was even if the program is killed now.
    const RawTerminalMode raw(fd);
    const bool tty = raw.Active();
    if (tty) term::ArmTerminalRestore(fd, raw.Normal());
    // Shown once the keys are keys: a Ctrl+C at the first sight of it is read
    // like any other.
    const std::string text = BannerText();
    std::fflush(stdout);
    [[maybe_unused]] const ssize_t written = ::write(terminal.Output(), text.data(), text.size());
    WaitForKeyOrSeconds(
        2, [&](int timeoutMs) { return tty ? ReadKeyPress(fd, timeoutMs) : (usleep(timeoutMs * 1000), false); },
        [] { return static_cast<long>(SecondsOfDay()); });
    if (tty) term::DisarmTerminalRestore();
}

} // namespace kestrel
