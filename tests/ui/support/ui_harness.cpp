/*
 * Runs the real application against a headless screen and an input device that plays a test's
 * script. ScriptedInput::Poll hands out queued screen input first and runs the next step only when
 * nothing is queued and the caller may wait. Once the steps run out, it winds the program down one
 * modal level per poll. UiHarness gives each test a temporary program directory with a copy of the
 * resource file and freshly reset settings and globals. It creates the application lazily, so a
 * test can prepare files before Start, Run or Pump.
 */
#include "ui/support/ui_harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/ini_store.hpp"
#include "core/shared_counters.hpp"
#include "editor/editor_globals.hpp"
#include "shell/program_resources.hpp"
#include "tv/commands.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"

namespace kestrel::test {

// A zero timeout is a non-blocking check, so no step runs then; after a step, the second Poll(0)
// returns the first input it queued, or nothing if it queued none.
std::optional<tv::TRawInput> ScriptedInput::Poll(int timeoutMs) {
    if (auto in = screen_.Poll(0)) return in;
    if (timeoutMs == 0) return std::nullopt;
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return screen_.Poll(0);
    }
    // The script is done: close whatever runs modally, then the program.
    if (++idleAfterScript_ > 1000) {
        // Each idle poll closes at most one modal level, so a thousand of them means the
        // application is not ending, and the test is stopped instead of hanging.
        ADD_FAILURE() << "the application did not finish after its script";
        std::abort();
    }
    // A modal group (a dialog) is told to end; anything else, a menu, gets Esc;
    // with nothing modal left the program quits.
    if (auto* top = dynamic_cast<tv::TGroup*>(tv::TGroup::TheTopView)) {
        top->EndModal(tv::cmCancel);
    } else if (tv::TGroup::TheTopView != nullptr) {
        // A top view that is not a group gets Esc, handed out at once; a dialog is only told to
        // end, so nothing is returned for it.
        screen_.PushKey(tv::kbEsc);
        return screen_.Poll(0);
    } else if (tv::TProgram::Application != nullptr) {
        tv::TProgram::Application->EndModal(tv::cmQuit);
    }
    return std::nullopt;
}

namespace {

// mkdtemp replaces the trailing XXXXXX in place and creates the directory, so each harness gets
// its own.
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-ui-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

} // namespace

// Members initialize in declaration order, so screen_ exists before input_ binds to it; globals
// are cleared before the resource file is reopened from the new directory.
UiHarness::UiHarness(int width, int height, const std::string& iniText)
    : dir_(MakeTempDir()), screen_(width, height), input_(screen_) {
    ResetIniStoreForTests();
    tv::ClearHistory();
    Counters() = SharedCounters{};
    Editors() = EditorGlobals{};
    std::filesystem::copy_file(std::filesystem::path(KESTREL_PROGRAM_DIR) / "KESTREL.RES", dir_ / "KESTREL.RES",
                               std::filesystem::copy_options::overwrite_existing);
    if (!iniText.empty()) std::ofstream(dir_ / "KESTREL.INI", std::ios::binary) << iniText;
    CloseResourceFile();
    OpenResourceFile(dir_.string() + "/");
}

UiHarness::~UiHarness() {
    // The application goes first, while the settings store and resource file are still open.
    app_.reset();
    ResetIniStoreForTests();
    CloseResourceFile();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

TMainApp& UiHarness::Start() {
    app_ = std::make_unique<TMainApp>(screen_, input_, dir_.string() + "/");
    return *app_;
}

void UiHarness::Run() {
    if (!app_) Start();
    app_->Run();
}

void UiHarness::Finish() {
    app_.reset();
    IniShutdown();
}

void UiHarness::Pump() {
    if (!app_) Start();
    for (;;) {
        tv::TEvent e;
        app_->GetEvent(e);
        if (e.what == tv::evNothing) break;
        app_->HandleEvent(e);
    }
}

std::string UiHarness::IniText() const {
    std::ifstream in(dir_ / "KESTREL.INI", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void UiHarness::Press(uint16_t keyCode, uint16_t shift) { screen_.PushKey(keyCode, shift); }

void UiHarness::Type(std::string_view text) { screen_.PushText(text); }

// A click is a press then a release at the same cell; a double click sends that pair twice.
void UiHarness::Click(int x, int y, bool doubleClick) {
    screen_.PushMouse({x, y}, tv::mbLeftButton);
    screen_.PushMouse({x, y}, 0);
    if (doubleClick) {
        screen_.PushMouse({x, y}, tv::mbLeftButton);
        screen_.PushMouse({x, y}, 0);
    }
}

std::string UiHarness::Row(int y) { return screen_.RowText(y); }

uint8_t UiHarness::Attr(int x, int y) { return screen_.Cell(x, y).attr; }

std::string UiHarness::Trimmed(int y) {
    std::string r = Row(y);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

bool UiHarness::ScreenContains(std::string_view text) {
    // Rows are searched one at a time, so text that wraps onto the next row is not found.
    for (int y = 0; y < screen_.size().y; ++y)
        if (Row(y).find(text) != std::string::npos) return true;
    return false;
}

} // namespace kestrel::test
