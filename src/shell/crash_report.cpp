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
#include "sys/file_descriptor.hpp"
#include "term/terminal_restore.hpp"
#include "term/terminal_sequences.hpp"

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

void OnFatalSignal(int signal) {
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == signal)
            static_cast<void>(WriteAll(STDOUT_FILENO, std::string_view(g_reports[i].data())));
    }
}

[[noreturn]] void OnTerminate() {
    term::RestoreTerminalNow();
    const std::string text = CrashReportText(kUncaughtExceptionCode);
    static_cast<void>(WriteAll(STDOUT_FILENO, text));
    // The settings the user changed, the input histories among them, are
    // still worth keeping: an exception leaves the program's data intact.
    if (const TMainApp* app = MainApp()) SaveHistories(app->IniPath());
    IniShutdown();
    _exit(kUncaughtExceptionCode);
}

} // namespace

std::string CrashReportText(int code) {
    const std::string brightWhite = term::Sgr({1, 37});
    std::string s(term::kResetPen);
    s += term::kEraseScreen;
    s += term::MoveCursor(0, 0) + brightWhite;
    s += kVersionLine;
    s += ".\r\n";
    s += term::MoveCursor(2, 0) + "\a" + term::Sgr({1, 33}) + "Critical error code : " + brightWhite;
    s += std::to_string(code);
    s += term::MoveCursor(4, 0) + brightWhite;
    s += kDiamond;
    s += " If the error occurs frequently please contact ";
    s += kMaintainer;
    s += ".";
    s += term::MoveCursor(5, 0) + term::Sgr({0, 36}) + "  email : ";
    s += kContact;
    s += term::MoveCursor(6, 0) + brightWhite;
    s += kDiamond;
    s += " Please quote the critical error code.";
    s += term::MoveCursor(11, 0);
    s += term::kResetPen;
    return s;
}

void InstallCrashReport() {
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        // The shell reports a death by signal as 128 + the signal number.
        const std::string text = CrashReportText(128 + kFatalSignals[i]);
        std::strncpy(g_reports[i].data(), text.c_str(), g_reports[i].size() - 1);
    }
    term::SetFatalSignalHook(OnFatalSignal);
    term::InstallFatalSignalHandlers();
    std::set_terminate(OnTerminate);
}

} // namespace kestrel
