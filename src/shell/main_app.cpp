#include "shell/main_app.hpp"

#include <algorithm>

#include "tv/windows/window.hpp"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "config/ini_store.hpp"
#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "core/program_files.hpp"
#include "core/settings.hpp"
#include "core/shared_counters.hpp"
#include "editor/editor_dialog.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/source_window.hpp"
#include "editor/text_editor.hpp"
#include "help/help_file_reader.hpp"
#include "options/option_histories.hpp"
#include "run/dos_shell.hpp"
#include "run/spawn_program.hpp"
#include "shell/app_palette.hpp"
#include "shell/clock_view.hpp"
#include "shell/command_rules.hpp"
#include "shell/file_history.hpp"
#include "shell/hint_status_line.hpp"
#include "shell/logo_text.hpp"
#include "shell/main_menu.hpp"
#include "shell/memory_gauge.hpp"
#include "shell/program_resources.hpp"
#include "shell/screen_capture.hpp"
#include "shell/status_definitions.hpp"
#include "shell/stream_error.hpp"
#include "sys/heap_budget.hpp"
#include "tv/app/desktop.hpp"
#include "tv/menus/menu_bar.hpp"
#include "tv/text/name_text.hpp"

namespace kestrel {
namespace {

TMainApp* g_mainApp = nullptr;

std::string FileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only a name with nothing behind it: a file that cannot be read, or a
// directory on the way that cannot be searched, is reported when it is read.
bool NamesNothing(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

} // namespace

TMainApp* MainApp() { return g_mainApp; }

TMainApp::TMainApp(tv::TDisplayDevice& display, tv::TInputDevice& input, std::string programDir)
    : tv::TApplication(display, input) {
    g_mainApp = this;
    // Before any help file is read.
    RegisterHelpRecords();
    LowMemory = &kestrel::LowMemory;
    Editors().EditorDialogHook = EditorDialog;
    ProgramDir = std::move(programDir);
    InitProgram();
    HelpFileName = HelpPath(kHelpFileName);

    const std::string ini = IniPath();
    const int screenMode = ReadSetting(ini, settings::kScreenMode);
    const int editorOptions = ReadSetting(ini, settings::kEditorOptions);
    SetScreenSize(screenMode);
    SetEditorOptions(editorOptions);

    SetPrimaryFile(ReadSetting(ini, settings::kPrimaryFile));

    CreateClipboardWindow();
    ErrorWindow = nullptr;
    ErrorWindowOpen = false;

    ClockView = Insert(std::make_unique<TClockView>(ClockBounds(), false));
    MemoryGauge = Insert(std::make_unique<TMemoryGauge>(GaugeBounds()));

    // A damaged hint list leaves the status line without hints; the user
    // hears of it once the screen is there.
    if (tv::TResourceFile* res = ResourceFile(); res != nullptr && res->Status() != tv::stOk) {
        ReportStreamError(res->Status());
        res->Reset();
    }
}

TMainApp::~TMainApp() {
    // Whatever was saved or thrown away on the way out needs no recovery file.
    if (DeskTop != nullptr) recovery_.Finish(*DeskTop);
    // The persistent input-line histories go to the settings first.
    SaveHistories(IniPath());
    if (g_mainApp == this) g_mainApp = nullptr;
}

void TMainApp::StopRequested(int signal) {
    // Not from the signal handler: the event loop saw the signal and calls here.
    if (DeskTop != nullptr) recovery_.WriteNow(*DeskTop);
    SaveHistories(IniPath());
    IniShutdown();
    tv::TApplication::StopRequested(signal);
}

std::unique_ptr<tv::TMenuBar> TMainApp::InitMenuBar(tv::TRect r) {
    r.b.y = r.a.y + 1;
    auto reopen = BuildReopenMenu(IniPath());
    ReopenMenu = reopen.get();
    auto bar = std::make_unique<tv::TMenuBar>(r, BuildMainMenu(std::move(reopen)));
    PrimaryFileItem = FindPrimaryFileItem(bar->Menu);
    return bar;
}

std::unique_ptr<tv::TStatusLine> TMainApp::InitStatusLine(tv::TRect r) {
    r.a.y = r.b.y - 1;
    auto line = std::make_unique<THintStatusLine>(r, BuildStatusDefinitions());
    if (tv::TResourceFile* res = ResourceFile()) line->HintList = res->GetStringList("HINTS");
    return line;
}

tv::TPalette TMainApp::GetPalette() const { return tv::TPalette(ApplicationPalette(AppPalette)); }

void TMainApp::GetEvent(tv::TEvent& event) {
    tv::TApplication::GetEvent(event);
    if (event.what == tv::evCommand && event.message.command == cmScreenCapture) {
        ScreenCapture();
        ClearEvent(event);
    }
}

void TMainApp::ScreenCapture() {
    // Whatever the views asked to redraw is on screen before it is copied.
    Paint();
    std::string path = ProgramDir + std::string{kScreenCaptureFileName};
    // The session goes on; the user is told that no capture was made.
    if (!DumpScreen(Screen(), path)) EditorDialog(dlgWriteError, &path);
}

void TMainApp::Idle() {
    tv::TApplication::Idle();
    if (ClockView) ClockView->Update();
    if (MemoryGauge) MemoryGauge->Update();
    CommandRuleInputs in;
    in.desktopHasCurrent = DeskTop != nullptr && DeskTop->Current != nullptr;
    in.clipboardEditorExists = Editors().ClipboardEditor != nullptr;
    in.clipWindowIsCurrent =
        ClipWindow != nullptr && DeskTop != nullptr && DeskTop->Current == static_cast<tv::TView*>(ClipWindow);
    in.primaryFileSet = PrimaryFileItem != nullptr && !PrimaryFileItem->Param.empty();
    debugger_.Poll();
    in.debugging = debugger_.Active();
    in.debuggedProgramRuns = debugger_.Running();
    in.debuggedProgramScreen = debugger_.HasRun();
    ApplyCommandRules(in, Counters());
    if (DeskTop != nullptr) recovery_.Update(*DeskTop);
}

int TMainApp::IdleWaitMs() {
    // The clock is the one thing on the screen that changes by itself; the
    // recovery files are written a little after typing stops.
    const int clock =
        ClockView != nullptr && ClockView->GetState(tv::sfVisible) ? ClockView->MillisecondsToNextChange() : -1;
    const int recovery = DeskTop != nullptr ? recovery_.MillisecondsToNextWrite(*DeskTop) : -1;
    int wait = -1;
    for (const int next : {clock, recovery, debugger_.IdleWaitMs()})
        if (next >= 0 && (wait < 0 || next < wait)) wait = next;
    return wait;
}

bool TMainApp::InterceptInput(const tv::TEvent& event) { return debugger_.TakeInput(event); }

void TMainApp::CreateClipboardWindow() {
    auto window = std::make_unique<TSourceWindow>(DeskTop->GetExtent(), "", 0);
    window->Hide();
    auto* clip = static_cast<TSourceWindow*>(InsertWindow(std::move(window)));
    if (clip == nullptr) return;
    ClipWindow = clip;
    Editors().ClipboardEditor = clip->Editor;
    clip->Editor->CanUndo = false;
}

TSourceWindow* TMainApp::OpenEditor(const std::string& path, MissingFile missing) {
    tv::TRect r = DeskTop->GetExtent();
    r.Grow(-1, -1);
    const bool startsEmpty = missing == MissingFile::StartsEmpty && NamesNothing(path);
    auto window = std::make_unique<TSourceWindow>(r, startsEmpty ? std::string() : path, 0);
    if (startsEmpty) window->Editor->NameNewFile(path);
    window->Editor->CanUndo = true;
    window->Editor->AutoIndent = true;
    window->Options |= tv::ofTileable;
    auto* inserted = static_cast<TSourceWindow*>(InsertWindow(std::move(window)));
    // The indicator shows the caret's place from the start.
    if (inserted != nullptr) inserted->Editor->Update(ufCaret);
    return inserted;
}

void TMainApp::ShowClipboard() {
    if (Editors().ClipboardEditor == nullptr || ClipWindow == nullptr) return;
    ClipWindow->Show();
    ClipWindow->Select();
    ++Counters().WindowCount;
}

void TMainApp::SetScreenSize(int mode) {
    const int current = (ScreenMode & tv::smFont8x8) ? 1 : 0;
    if (mode == current) return;
    uint16_t newMode;
    if (mode == 1) {
        ShadowSize.x = 1;
        newMode = static_cast<uint16_t>(ScreenMode | tv::smFont8x8);
    } else {
        ShadowSize.x = 2;
        newMode = static_cast<uint16_t>(ScreenMode & ~tv::smFont8x8);
    }
    // The new size reaches ScreenResized, which puts the clock back in its corner.
    SetScreenMode(newMode);
}

void TMainApp::ScreenResized() {
    tv::TApplication::ScreenResized();
    PlaceClock();
    PlaceGauge();
}

tv::TRect TMainApp::ClockBounds() const {
    tv::TRect r = GetExtent();
    r.a.x = r.b.x - 10;
    r.b.y = r.a.y + 1;
    return r;
}

tv::TRect TMainApp::GaugeBounds() const {
    tv::TRect r = GetExtent();
    r.a.x = r.b.x - 9;
    r.a.y = r.b.y - 1;
    return r;
}

void TMainApp::PlaceClock() {
    if (ClockView != nullptr) ClockView->Locate(ClockBounds());
}

// Placed anew rather than left to its grow mode: a screen narrower than the
// gauge would otherwise leave it cut short for the rest of the session.
void TMainApp::PlaceGauge() {
    if (MemoryGauge != nullptr) MemoryGauge->Locate(GaugeBounds());
}

void TMainApp::SetEditorOptions(int options) {
    uint16_t& flags = Editors().EditFlags;
    if (options & 1)
        flags |= efMakeBackup;
    else
        flags &= static_cast<uint16_t>(~efMakeBackup);
}

void TMainApp::SetPrimaryFile(const std::string& path) {
    if (PrimaryFileItem == nullptr) return;
    PrimaryFileItem->Param = path.empty() ? std::string() : tv::ShownName(FileNameOf(path));
    if (MenuBar) MenuBar->DrawView();
}

void TMainApp::DosShell() { RunDosShell(*this); }

void TMainApp::RememberFile(const std::string& path) { AddToFileHistory(IniPath(), path, ReopenMenu); }

uint16_t TMainApp::SpawnProgram(const std::string& programPath, const std::vector<std::string>& arguments,
                                bool waitForKey, const std::string& waitMessage) {
    return kestrel::SpawnProgram(programPath, arguments, waitForKey, waitMessage);
}

// The shell is the user's own, which knows its exit command in lower case only.
void TMainApp::WriteShellMsg() {
    std::fputs("-------\r\n", stdout);
    std::fputs((std::string(kLogoFirstPart) + "     DOS Shell. Type exit to return.\r\n").c_str(), stdout);
    std::fputs((" " + std::string(kLogoSecondPart) + "\r\n").c_str(), stdout);
    std::fputs("-------\r\n", stdout);
}

} // namespace kestrel
