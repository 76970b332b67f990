#include "monkey_driver.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "assemble/views/error_window.hpp"
#include "config/ini_store.hpp"
#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "debug/views/debug_window.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/source_window.hpp"
#include "monkey_events.hpp"
#include "shell/main_app.hpp"
#include "shell/program_resources.hpp"
#include "tv/app/desktop.hpp"
#include "tv/commands.hpp"
#include "tv/history/history_list.hpp"
#include "tv/keys.hpp"
#include "tv/menus/menu.hpp"
#include "tv/menus/menu_bar.hpp"
#include "tv/term/headless_screen.hpp"

namespace kestrel::monkey {
namespace {

// What a monkey may not do: end the program, or start another one (the
// shell, the assembler, the DOS machine, the printer), or wander off to
// other directories.
const tv::TCommandSet kRefusedCommands{tv::cmQuit, tv::cmDosShell, tv::cmChangeDir, cmPrint, cmAssemble,
                                       cmBuild,    cmRun};

// Random input that keeps one modal view up this long is sent Esc, and a
// modal view still up much later is told to end.
constexpr int kEventsBeforeEsc = 150;
constexpr int kEventsBeforeEnd = 300;
// One event in this many is a menu command.
constexpr int kOneMenuCommandIn = 25;
// Idle turns that finishing may take before the run counts as hung.
constexpr int kFinishingTurns = 10000;

// What a crash prints before the usual report: the seed and the event that
// was being handled, so that the run can be replayed. Written ahead of each
// event, since a signal handler may not format text.
class CrashNote {
public:
    CrashNote() {
        active_ = this;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            struct sigaction action {};
            action.sa_handler = Print;
            sigemptyset(&action.sa_mask);
            sigaction(kSignals[i], &action, &previous_[i]);
        }
    }
    ~CrashNote() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
        active_ = nullptr;
    }
    CrashNote(const CrashNote&) = delete;
    CrashNote& operator=(const CrashNote&) = delete;

    static void Set(std::uint32_t seed, long event) {
        const int n =
            std::snprintf(text_.data(), text_.size(), "\nmonkey: crashed with seed %u at event %ld\n", seed, event);
        length_ = n > 0 ? std::min(static_cast<std::size_t>(n), text_.size() - 1) : 0;
    }

private:
    static constexpr std::array<int, 4> kSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

    // Prints the note, then lets the signal take its earlier course (the
    // sanitizers' report, or the default).
    static void Print(int signal) {
        if (length_ > 0) (void)::write(STDERR_FILENO, text_.data(), length_);
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            if (kSignals[i] == signal && active_ != nullptr) sigaction(signal, &active_->previous_[i], nullptr);
        std::raise(signal);
    }

    static inline std::array<char, 96> text_{};
    static inline volatile std::size_t length_ = 0;
    static inline CrashNote* active_ = nullptr;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

// The application with the refused commands kept off, whatever its rules
// enable, and with every way to start a program reporting instead.
class MonkeyApp : public TMainApp {
public:
    using TMainApp::TMainApp;

    std::string misbehaviour;
    // Show clipboard or Close all was given since the last look.
    bool clipboardCommandSeen = false;

    void Idle() override {
        TMainApp::Idle();
        DisableCommands(kRefusedCommands);
    }
    void GetEvent(tv::TEvent& event) override {
        TMainApp::GetEvent(event);
        if (event.what != tv::evCommand) return;
        if (kRefusedCommands.Has(event.message.command)) event.what = tv::evNothing;
        if (event.message.command == cmShowClipboard || event.message.command == tv::cmCloseAll)
            clipboardCommandSeen = true;
    }
    uint16_t SpawnProgram(const std::string& programPath, const std::vector<std::string>&, bool,
                          const std::string&) override {
        misbehaviour = "a refused command started " + programPath;
        return 0;
    }
    void DosShell() override { misbehaviour = "a refused command started the DOS shell"; }
};

// The run's own program directory and current directory, gone afterwards.
class RunDirectory {
public:
    explicit RunDirectory(const std::string& resourceDir) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-monkey-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(resourceDir) / "KESTREL.RES", path_ / "KESTREL.RES",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        previous_ = std::filesystem::current_path(ec);
        std::filesystem::current_path(path_, ec);
    }
    ~RunDirectory() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    std::string ProgramDir() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The input the application reads: each time it has nothing left to do,
// the checks run and the next random event is queued.
class MonkeyInput : public tv::TInputDevice {
public:
    MonkeyInput(tv::THeadlessScreen& screen, const MonkeyOptions& options, MonkeyReport& report)
        : screen_(screen), options_(options), report_(report), events_(options.seed) {}

    void Attach(MonkeyApp& app) {
        app_ = &app;
        if (tv::TProgram::MenuBar != nullptr && tv::TProgram::MenuBar->Menu != nullptr)
            CollectCommands(*tv::TProgram::MenuBar->Menu);
    }

    std::optional<tv::TRawInput> Poll(int timeoutMs) override {
        if (auto in = screen_.Poll(0)) return in;
        if (timeoutMs == 0 || app_ == nullptr) return std::nullopt;
        if (!finishing_) {
            Check();
            if (report_.eventsSent >= options_.events) finishing_ = true;
        }
        if (finishing_) {
            Finish();
            return screen_.Poll(0);
        }
        if (!CloseStuckModalView()) {
            CrashNote::Set(options_.seed, report_.eventsSent);
            const std::string what =
                events_.Below(kOneMenuCommandIn) == 0 ? ChooseMenuCommand() : events_.Next(screen_);
            if (options_.trace) std::fprintf(stderr, "monkey event %ld: %s\n", report_.eventsSent, what.c_str());
        }
        ++report_.eventsSent;
        return screen_.Poll(0);
    }
    uint16_t ShiftState() const override { return screen_.ShiftState(); }

private:
    void CollectCommands(const tv::TMenu& menu) {
        for (const tv::TMenuItem* item = menu.Items.get(); item != nullptr; item = item->Next.get()) {
            if (item->SubMenu != nullptr) CollectCommands(*item->SubMenu);
            if (item->Command != 0 && !kRefusedCommands.Has(item->Command)) menuCommands_.push_back(item->Command);
        }
    }

    // A menu item chosen as the menus would allow it: random keys alone
    // seldom get past the first item of a menu.
    std::string ChooseMenuCommand() {
        if (menuCommands_.empty()) return "no menu command";
        const uint16_t command = menuCommands_[static_cast<std::size_t>(events_.Below(menuCommands_.size()))];
        if (!tv::TView::CommandEnabled(command)) return "menu command " + std::to_string(command) + " (disabled)";
        app_->PutEvent(tv::TEvent::Command(command));
        return "menu command " + std::to_string(command);
    }

    void Fail(const std::string& what) {
        if (!report_.passed) return;
        report_.passed = false;
        report_.failure = "seed " + std::to_string(options_.seed) + ", after event " +
                          std::to_string(report_.eventsSent) + ": " + what;
        for (int y = 0; y < screen_.size().y; ++y) {
            std::string row = screen_.RowText(y);
            while (!row.empty() && row.back() == ' ') row.pop_back();
            report_.screen += row + "\n";
        }
        finishing_ = true;
    }

    // The counters that menus and the status line go by against the windows
    // that are really there, and the screen against the terminal's size.
    // The window count follows the windows exactly but for the clipboard's
    // share: each Show clipboard adds one and each close of the clipboard
    // (Close all's included, shown or not) takes one, so it may drift only
    // when the clipboard was shown, or shown or closed by a command.
    void Check() {
        if (!app_->misbehaviour.empty()) Fail(app_->misbehaviour);
        int sourceWindows = 0;
        int errorWindows = 0;
        if (app_->DeskTop != nullptr) {
            app_->DeskTop->ForEach([&](tv::TView* view) {
                if (dynamic_cast<TSourceWindow*>(view) != nullptr) ++sourceWindows;
                if (dynamic_cast<TErrorWindow*>(view) != nullptr || dynamic_cast<TDebugWindow*>(view) != nullptr)
                    ++errorWindows;
            });
        }
        report_.mostWindows = std::max(report_.mostWindows, sourceWindows + errorWindows);
        const SharedCounters& counters = Counters();
        if (counters.SourceWindowCount != sourceWindows)
            Fail("SourceWindowCount is " + std::to_string(counters.SourceWindowCount) + " with " +
                 std::to_string(sourceWindows) + " source windows");
        const bool clipboardShown = app_->ClipWindow != nullptr && app_->ClipWindow->GetState(tv::sfVisible);
        const int clipboardShare = counters.WindowCount - sourceWindows - errorWindows;
        const bool clipboardTouched = app_->clipboardCommandSeen || clipboardShown || clipboardWasShown_;
        if (clipboardShare != clipboardShare_ && !clipboardTouched)
            Fail("WindowCount went from " + std::to_string(clipboardShare_) + " to " + std::to_string(clipboardShare) +
                 " above the " + std::to_string(sourceWindows + errorWindows) + " windows, the clipboard untouched");
        clipboardShare_ = clipboardShare;
        clipboardWasShown_ = clipboardShown;
        app_->clipboardCommandSeen = false;
        const tv::TPoint size = screen_.size();
        if (app_->Size.x != size.x || app_->Size.y != size.y)
            Fail("the application is " + std::to_string(app_->Size.x) + "x" + std::to_string(app_->Size.y) +
                 " on a screen of " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }

    // Esc, and later an end, for a modal view that random input keeps up.
    bool CloseStuckModalView() {
        tv::TView* top = tv::TGroup::TheTopView;
        sameTopEvents_ = top == lastTop_ ? sameTopEvents_ + 1 : 0;
        lastTop_ = top;
        if (top == nullptr || sameTopEvents_ < kEventsBeforeEsc) return false;
        if (sameTopEvents_ >= kEventsBeforeEnd) {
            if (auto* group = dynamic_cast<tv::TGroup*>(top)) group->EndModal(tv::cmCancel);
            sameTopEvents_ = 0;
            return true;
        }
        if (sameTopEvents_ % 10 != 0) return false;
        screen_.PushKey(tv::kbEsc);
        return true;
    }

    // Closes whatever runs modally, then ends the program (unsaved texts
    // are thrown away).
    void Finish() {
        if (++finishingTurns_ > kFinishingTurns) {
            std::fprintf(stderr, "monkey: seed %u did not finish after event %ld\n", options_.seed, report_.eventsSent);
            std::abort();
        }
        // Tracking the mouse waits for a release, and moving a window from
        // the keyboard for Esc, before anything can end; Esc closes a menu.
        screen_.PushMouse({0, 0}, 0);
        screen_.PushKey(tv::kbEsc);
        if (auto* top = dynamic_cast<tv::TGroup*>(tv::TGroup::TheTopView))
            top->EndModal(tv::cmCancel);
        else if (tv::TGroup::TheTopView == nullptr)
            app_->EndModal(tv::cmQuit);
    }

    tv::THeadlessScreen& screen_;
    const MonkeyOptions& options_;
    MonkeyReport& report_;
    MonkeyEvents events_;
    MonkeyApp* app_ = nullptr;
    bool finishing_ = false;
    int finishingTurns_ = 0;
    std::vector<uint16_t> menuCommands_;
    tv::TView* lastTop_ = nullptr;
    int clipboardShare_ = 0;
    bool clipboardWasShown_ = false;
    int sameTopEvents_ = 0;
};

} // namespace

MonkeyReport RunMonkey(const MonkeyOptions& options) {
    MonkeyReport report;
    const auto start = std::chrono::steady_clock::now();
    {
        const CrashNote crashNote;
        RunDirectory dir(options.resourceDir);
        ResetIniStoreForTests();
        tv::ClearHistory();
        Counters() = SharedCounters{};
        Editors() = EditorGlobals{};
        CloseResourceFile();
        OpenResourceFile(dir.ProgramDir());

        tv::THeadlessScreen screen(80, 25);
        MonkeyInput input(screen, options, report);
        auto app = std::make_unique<MonkeyApp>(screen, input, dir.ProgramDir());
        input.Attach(*app);
        // Saving under a new name would write wherever the dialog points;
        // at the end, unsaved texts are thrown away.
        const EditorDialogFunction asked = Editors().EditorDialogHook;
        Editors().EditorDialogHook = [asked](uint16_t dialog, void* info) -> uint16_t {
            if (dialog == dlgSaveAs) return tv::cmCancel;
            if (dialog == dlgSaveModified || dialog == dlgSaveUntitled) return tv::cmNo;
            return asked(dialog, info);
        };
        app->Run();
        app.reset();
        ResetIniStoreForTests();
        CloseResourceFile();
        Editors() = EditorGlobals{};
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

} // namespace kestrel::monkey
