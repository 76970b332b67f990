// A key-echo program on the terminal back end, for end-to-end tests of the
// harness and of TTerminalScreen: it shows every input it decodes as a line
//   LAST <n> K <code> <shift>      a key (hex)
//   LAST <n> M <x> <y> <buttons> <wheel> <shift>
//   LAST <n> R <columns> <rows>
//   LAST <n> S <signal>            asked to end (SIGTERM, SIGHUP...): it then
//                                  ends by that signal, terminal restored
// and a few keys drive the back end itself:
//   Ctrl+]    quit (exit code 0)
//   Ins       toggle the cursor between underline and block
//   Alt+F11   suspend, wait for a line on standard input, resume
//   Alt+F12   ask for 50 rows, or back to the rows at start
//   Ctrl+F12  abort (to see the terminal restored after a crash)
//   Ctrl+F11  sleep for 30 s, taking no events

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <thread>

#include "term/signal_ending.hpp"
#include "term/terminal_restore.hpp"
#include "tv/keys.hpp"
#include "tv/term/terminal_screen.hpp"

namespace {

constexpr uint16_t kQuitKey = 0x1B1D; // Ctrl+]
constexpr uint8_t kTitleAttr = 0x1E;
constexpr uint8_t kLastAttr = 0x70;
constexpr uint8_t kTextAttr = 0x07;

// Async-signal-safe: only write(2) with bytes prepared by hand.
void ReportSignal(int signal) {
    char message[] = "PROBE CAUGHT SIGNAL 00\r\n";
    message[20] = static_cast<char>('0' + signal / 10);
    message[21] = static_cast<char>('0' + signal % 10);
    [[maybe_unused]] const auto n = ::write(STDERR_FILENO, message, sizeof message - 1);
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

std::string Describe(const tv::TRawInput& input, const tv::TTerminalScreen& screen) {
    switch (input.kind) {
    case tv::TRawInput::Kind::Key: return "K " + Hex4(input.key.keyCode) + " " + Hex4(input.key.controlKeyState);
    case tv::TRawInput::Kind::Mouse: {
        const auto& m = input.mouse;
        return "M " + std::to_string(m.where.x) + " " + std::to_string(m.where.y) + " " + std::to_string(m.buttons) +
               " " + std::to_string(m.wheel) + " " + Hex4(m.controlKeyState);
    }
    case tv::TRawInput::Kind::Resize:
        return "R " + std::to_string(screen.size().x) + " " + std::to_string(screen.size().y);
    case tv::TRawInput::Kind::Stop: return "S " + std::to_string(input.signal);
    case tv::TRawInput::Kind::Paste:
        return "P " + std::to_string(input.paste.text.size()) + (input.paste.truncated ? " cut" : "");
    }
    return "?";
}

const char* DepthName(tv::ColorDepth depth) {
    switch (depth) {
    case tv::ColorDepth::Monochrome: return "mono";
    case tv::ColorDepth::BlackWhite: return "bw";
    case tv::ColorDepth::Color16: return "16";
    case tv::ColorDepth::Color256: return "256";
    case tv::ColorDepth::TrueColor: return "true";
    }
    return "?";
}

void Write(tv::TScreenBuffer& grid, int y, const std::string& text, uint8_t attr) {
    if (y < 0 || y >= grid.Height()) return;
    for (int x = 0; x < grid.Width(); ++x) {
        const char ch = x < static_cast<int>(text.size()) ? text[static_cast<size_t>(x)] : ' ';
        grid.At(x, y) = {static_cast<uint8_t>(ch), attr};
    }
}

class Probe {
public:
    explicit Probe(tv::TTerminalScreen& screen) : screen_(screen) {}

    int Run() {
        for (;;) {
            Draw();
            const auto input = screen_.Poll(-1);
            if (!input) continue;
            Record(Describe(*input, screen_));
            if (input->kind == tv::TRawInput::Kind::Stop) StopBy(input->signal);
            if (input->kind == tv::TRawInput::Kind::Key && !HandleKey(input->key.keyCode)) return 0;
        }
    }

private:
    // False when the probe should end.
    bool HandleKey(uint16_t code) {
        switch (code) {
        case kQuitKey: return false;
        case tv::kbIns: block_ = !block_; break;
        case tv::kbAltF12:
            tall_ = !tall_;
            screen_.RequestRows(tall_);
            break;
        case tv::kbAltF11: SuspendForALine(); break;
        case tv::kbCtrlF12: std::abort();
        case tv::kbCtrlF11: // shows the key, then takes no events
            Draw();
            std::this_thread::sleep_for(std::chrono::seconds(30));
            break;
        default: break;
        }
        return true;
    }

    // As an application ends when asked from outside.
    [[noreturn]] void StopBy(int signal) {
        screen_.Suspend();
        std::cout << "PROBE STOPPED BY SIGNAL " << signal << std::endl;
        term::RaiseWithDefaultAction(signal);
        std::_Exit(128 + signal);
    }

    void SuspendForALine() {
        screen_.Suspend();
        std::cout << "SUSPENDED: press Enter" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        screen_.Resume();
        Record("RESUMED");
    }

    void Record(std::string text) {
        ++count_;
        history_.push_front(std::to_string(count_) + " " + text);
        if (history_.size() > 100) history_.pop_back();
    }

    void Draw() {
        const tv::TPoint size = screen_.size();
        if (grid_.size() != size) grid_.Resize(size.x, size.y);
        Write(grid_, 0,
              "TERM PROBE depth=" + std::string(DepthName(screen_.ColorDepth())) + " size=" + std::to_string(size.x) +
                  "x" + std::to_string(size.y),
              kTitleAttr);
        Write(grid_, 1, history_.empty() ? "LAST 0" : "LAST " + history_.front(), kLastAttr);
        for (int y = 2; y < size.y - 1; ++y) {
            const auto index = static_cast<size_t>(y - 1);
            Write(grid_, y, index < history_.size() ? history_[index] : "", kTextAttr);
        }
        Write(grid_, size.y - 1, "\xAF ", kTextAttr); // a CP437 prompt: >> as one glyph
        screen_.Flush(grid_, {{2, size.y - 1}, true, block_});
    }

    tv::TTerminalScreen& screen_;
    tv::TScreenBuffer grid_;
    std::deque<std::string> history_;
    int count_ = 0;
    bool block_ = false;
    bool tall_ = false;
};

} // namespace

int main() {
    auto opened = tv::TTerminalScreen::Open();
    if (!opened.screen) {
        std::fprintf(stderr, "term_probe: %s\n", opened.error.c_str());
        return 2;
    }
    term::SetFatalSignalHook(ReportSignal);
    const int status = Probe(*opened.screen).Run();
    opened.screen.reset();
    std::printf("PROBE BYE\n");
    return status;
}
