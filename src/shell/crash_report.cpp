#include "shell/crash_report.hpp"

#include <array>
#include <csignal>
#include <cstring>
#include <exception>
#include <unistd.h>

#include "config/ini_store.hpp"
#include "options/option_histories.hpp"
#include "shell/main_app.hpp"
#include "shell/version.hpp"
#include "tv/term/terminal_restore.hpp"

namespace kestrel {
namespace {

constexpr const char* kMaintainer = "the KESTREL maintainers";
constexpr const char* kContact = "kestrel-bugs@example.org";
// Character 4 of the PC character set, a diamond.
constexpr const char* kDiamond = "\xE2\x99\xA6";

// Reports for the fatal signals, made before any signal can arrive so the
// handler only has to write them.
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<std::array<char, 512>, kFatalSignals.size()> g_reports{};

void WriteAll(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void OnFatalSignal(int signal) {
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        if (kFatalSignals[i] == signal) WriteAll(g_reports[i].data(), std::strlen(g_reports[i].data()));
}

[[noreturn]] void OnTerminate() {
    tv::RestoreTerminalNow();
    const std::string text = CrashReportText(kUncaughtExceptionCode);
    WriteAll(text.data(), text.size());
    // The settings the user changed, the input histories among them, are
    // still worth keeping: an exception leaves the program's data intact.
    if (const TMainApp* app = MainApp()) SaveHistories(app->IniPath());
    IniShutdown();
    _exit(kUncaughtExceptionCode);
}

} // namespace

std::string CrashReportText(int code) {
    std::string s;
    s += "\x1b[0m\x1b[2J\x1b[1;1H\x1b[1;37m";
    s += kVersionLine;
    s += ".\r\n";
    s += "\x1b[3;1H\a\x1b[1;33mCritical error code : \x1b[1;37m" + std::to_string(code);
    s += "\x1b[5;1H\x1b[1;37m";
    s += kDiamond;
    s += " If the error occurs frequently please contact ";
    s += kMaintainer;
    s += ".";
    s += "\x1b[6;1H\x1b[0;36m  email : ";
    s += kContact;
    s += "\x1b[7;1H\x1b[1;37m";
    s += kDiamond;
    s += " Please quote the critical error code.";
    s += "\x1b[12;1H\x1b[0m";
    return s;
}

void InstallCrashReport() {
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        // The shell reports a death by signal as 128 + the signal number.
        const std::string text = CrashReportText(128 + kFatalSignals[i]);
        std::strncpy(g_reports[i].data(), text.c_str(), g_reports[i].size() - 1);
    }
    tv::SetFatalSignalHook(OnFatalSignal);
    tv::InstallFatalSignalHandlers();
    std::set_terminate(OnTerminate);
}

} // namespace kestrel
