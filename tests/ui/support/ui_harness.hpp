#pragma once
// Runs the real application on the headless screen. A test is a script of
// steps; each step runs when the application waits for input and nothing is
// queued, so a step sees the screen exactly as a user would at that moment
// and may queue the next keys or clicks (modal dialogs included).

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/main_app.hpp"
#include "tv/devices.hpp"
#include "tv/term/headless_screen.hpp"

namespace kestrel::test {

class ScriptedInput : public tv::TInputDevice {
public:
    explicit ScriptedInput(tv::THeadlessScreen& screen) : screen_(screen) {}

    std::optional<tv::TRawInput> Poll(int timeoutMs) override;
    uint16_t ShiftState() const override { return screen_.ShiftState(); }

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    bool Finished() const { return steps_.empty(); }

private:
    tv::THeadlessScreen& screen_;
    std::deque<std::function<void()>> steps_;
    int idleAfterScript_ = 0;
};

// A fresh program directory with the real resource file, a fresh settings
// store and fresh shared state.
class UiHarness {
public:
    explicit UiHarness(int width = 80, int height = 25, const std::string& iniText = {});
    ~UiHarness();

    // Creates the application (after the test prepared files if it wished).
    TMainApp& Start();
    TMainApp& App() { return *app_; }
    tv::THeadlessScreen& Screen() { return screen_; }
    const std::filesystem::path& ProgramDir() const { return dir_; }
    std::string IniText() const;

    // Queues a step of the script; Run executes the application until the
    // script is done and it has quit.
    UiHarness& Then(std::function<void()> step) {
        input_.Then(std::move(step));
        return *this;
    }
    void Run();
    // Ends the program as main() does: the application goes, then the
    // settings are written to KESTREL.INI.
    void Finish();
    // Lets the application handle everything queued and idle once, without
    // entering its main loop (for tests that call the application directly).
    void Pump();

    // Input, as a user gives it.
    void Press(uint16_t keyCode, uint16_t shift = 0);
    void Type(std::string_view text);
    void Click(int x, int y, bool doubleClick = false);

    // What the screen shows.
    std::string Row(int y);
    uint8_t Attr(int x, int y);
    // The row's text without trailing blanks.
    std::string Trimmed(int y);
    bool ScreenContains(std::string_view text);

private:
    std::filesystem::path dir_;
    tv::THeadlessScreen screen_;
    ScriptedInput input_;
    std::unique_ptr<TMainApp> app_;
};

} // namespace kestrel::test
