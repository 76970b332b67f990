#include "shell/logo_screen.hpp"

#include <atomic>
#include <cstdlib>
#include <optional>

#include "core/program_files.hpp"
#include "shell/logo_file.hpp"
#include "shell/startup_banner.hpp"
#include "sys/console_terminal.hpp"
#include "sys/key_read.hpp"
#include "sys/program_dir.hpp"
#include "sys/terminal_mode.hpp"
#include "term/color_depth.hpp"
#include "term/half_block_picture.hpp"
#include "term/picture_display.hpp"
#include "term/terminal_restore.hpp"
#include "term/window_size.hpp"
#include "util/seconds_of_day.hpp"

namespace kestrel {
namespace {

// Read by the exit step, which may run in a signal handler.
std::atomic<bool> g_logoOnScreen{false};

// The wait ends once the seconds count has moved on by more than this:
// the picture stays about five seconds.
constexpr long kLogoSeconds = 4;

// The picture of the file on a display that holds the terminal, until a key
// or the time is up; false, with nothing drawn, when there is no picture.
bool ShowPictureFile(term::PictureDisplay& display, const ConsoleTerminal& terminal, const std::string& path) {
    const std::optional<logo::LogoPicture> picture = logo::LoadLogoPicture(path);
    if (!picture) return false;
    const term::Palette palette = picture->Palette();
    const term::IndexedPicture view = picture->View(palette);
    term::TerminalExtent extent = term::WindowSize(terminal.Output()).value_or(term::TerminalExtent{});
    display.Show(view, extent);
    WaitForKeyOrSeconds(
        kLogoSeconds,
        [&](int timeoutMs) {
            if (ReadKeyPress(terminal.Input(), timeoutMs)) return true;
            // A resized terminal gets the picture at its new size.
            const std::optional<term::TerminalExtent> now = term::WindowSize(terminal.Output());
            if (now && !(*now == extent)) {
                extent = *now;
                display.Show(view, extent);
            }
            return false;
        },
        [] { return static_cast<long>(SecondsOfDay()); });
    return true;
}

} // namespace

bool ShowLogo(const std::string& directory) {
    const ConsoleTerminal terminal;
    // The VGA here is a terminal that shows 256 colours or more.
    if (!terminal.IsTerminal()) return false;
    const term::ColorDepth depth = term::ChooseColorDepth(term::ReadTerminalTraits(terminal.Output()));
    if (!term::HalfBlockPicture::CanDraw(depth)) return false;
    // Every key is just a key while the picture is up, Ctrl+C included.
    const RawTerminalMode raw(terminal.Input());
    if (!raw.Active()) return false;

    term::PictureDisplay display(terminal.Output(), raw.Normal(), depth);
    g_logoOnScreen = true;
    const bool shown = ShowPictureFile(display, terminal, FindProgramFile(directory, kLogoFileName));
    display.Leave();
    g_logoOnScreen = false;
    return shown;
}

bool LogoOnScreen() { return g_logoOnScreen; }

void RestoreVideoOnExit() {
    if (g_logoOnScreen.exchange(false)) term::RestoreTerminalNow();
}

void InstallLogoModule() {
    [[maybe_unused]] static const bool installed = std::atexit(RestoreVideoOnExit) == 0;
    g_logoOnScreen = false;
}

} // namespace kestrel
