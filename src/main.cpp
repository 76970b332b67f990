// KESTREL: the program's start-up, main loop and shutdown, in that order.

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "config/ini_store.hpp"
#include "core/program_directory.hpp"
#include "core/settings.hpp"
#include "shell/command_line.hpp"
#include "shell/crash_report.hpp"
#include "shell/logo_screen.hpp"
#include "shell/main_app.hpp"
#include "shell/program_resources.hpp"
#include "shell/recovery_offer.hpp"
#include "shell/startup_banner.hpp"
#include "shell/startup_files.hpp"
#include "shell/stream_error.hpp"
#include "sys/file_size_signal.hpp"
#include "sys/program_dir.hpp"
#include "term/terminal_sequences.hpp"
#include "tv/resources/stream_status.hpp"
#include "tv/term/terminal_screen.hpp"

namespace {

// Before the screen is set up, a stream error can only be told on the
// console, and the program cannot go on.
int FailBeforeTheScreen(const std::string& message) {
    if (isatty(STDOUT_FILENO)) {
        std::string clear(term::kCursorHome);
        clear += term::kEraseScreen;
        std::fputs(clear.c_str(), stdout);
    }
    std::fputs((message + "\n").c_str(), stdout);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace kestrel;

    // Help, the version and a wrong command line are answered before the
    // terminal, the settings or the resources are touched.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const CommandLine commandLine = ParseCommandLine(arguments);
    if (commandLine.action != CommandLine::Action::Start) return AnswerWithoutStarting(commandLine, stdout, stderr);

    // The settings are written back at every program end.
    InstallIniShutdownHook();

    const std::string programDir = GetProgramDir();
    if (const int status = OpenResourceFile(programDir); status != tv::stOk)
        return FailBeforeTheScreen(StreamErrorMessage(status));

    // Exit steps run in reverse: the terminal comes back from the picture
    // before the settings are written.
    InstallLogoModule();
    InstallCrashReport();
    IgnoreFileSizeSignal();

    if (commandLine.showBanner &&
        (ReadSetting(SettingsPathIn(programDir), settings::kStartupLogo) == 0 || !ShowLogo(programDir)))
        ShowStartupBanner();

    auto terminal = tv::TTerminalScreen::Open();
    if (!terminal.screen) return FailBeforeTheScreen("Unable to use the terminal: " + terminal.error);

    {
        TMainApp app(*terminal.screen, *terminal.screen, programDir);
        OpenStartupFiles(app, commandLine.files);
        OfferRecoveryFiles(app);
        app.Run();
    }
    terminal.screen.reset();
    CloseResourceFile();
    IniShutdown();
    return 0;
}
