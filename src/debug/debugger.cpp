/*
 * Drives one debugging run from the IDE's commands. It assembles the primary file or the current
 * editor's source, starts a DebugSession on the built .COM program, and turns each stop into the
 * marked execution line and observer calls. Before stepping or running, the editors' breakpoint
 * marks are synced into the session; Resumed then waits briefly, and the idle loop's Poll catches
 * later stops, screen frames and source edits. Notices and the reset question are only stored and
 * announced by posting cmDebugAttention, and Attend shows them. session_ is null between runs;
 * Ended and Reset drop it together with placed_ and the execution line.
 */
#include "debug/debugger.hpp"

#include <filesystem>

#include "assemble/assembler_run.hpp"
#include "assemble/batch_file.hpp"
#include "assemble/build_settings.hpp"
#include "assemble/editor_file_access.hpp"
#include "assemble/run_program.hpp"
#include "assemble/source_line.hpp"
#include "core/commands.hpp"
#include "core/program_directory.hpp"
#include "core/program_files.hpp"
#include "editor/editor_globals.hpp"
#include "editor/source_editor.hpp"
#include "editor/source_editor_commands.hpp"
#include "editor/source_window.hpp"
#include "run/missing_dos_machine.hpp"
#include "sys/whole_file.hpp"
#include "term/key_encoder.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/keys.hpp"
#include "util/file_exists.hpp"

namespace kestrel {
namespace {

// A step stops within microseconds; waiting this long for it shows the
// new line at once instead of after an idle turn.
constexpr DebugSession::Milliseconds kStepWait{200};
// How often a running program is looked at.
constexpr int kRunningPollMs = 10;

// The opcode of INT n; AtSoftwareInterrupt compares the byte at CS:IP with it.
constexpr uint8_t kIntOpcode = 0xCD;

// Where the assembler looks for an included file: its current directory,
// the include directories, then the source's own directory.
std::vector<std::string> IncludeDirectories(const std::string& mainFile) {
    std::vector<std::string> directories{AssemblyDirectory()};
    // Empty pieces of the include setting are skipped, so they add no empty directory.
    for (std::string& piece : IncludePieces(ReadAssemblySettings(SettingsPath()).includeDir))
        if (!piece.empty()) directories.push_back(std::move(piece));
    directories.push_back(std::filesystem::path(mainFile).parent_path().string());
    return directories;
}

// Any other signal gives an empty string, which Stopped takes as no notice to show.
std::string StopText(int signal) {
    switch (signal) {
    case stop_signal::kIllegal: return "The program stopped at an invalid instruction.";
    case stop_signal::kArithmetic: return "The program stopped at a divide or coprocessor error.";
    case stop_signal::kSegment: return "The program stopped at a protection fault.";
    default: return {};
    }
}

} // namespace

Debugger::~Debugger() {
    // Only the machine ends here: the windows may be gone already.
    session_.reset();
}

// The clipboard's window is a source window too, but it is excluded, so no command acts on it.
TSourceEditor* Debugger::CurrentEditor() const {
    tv::TDeskTop* desk = tv::TProgram::DeskTop;
    if (desk == nullptr) return nullptr;
    auto* window = dynamic_cast<TSourceWindow*>(desk->Current);
    if (window == nullptr || window->Editor == Editors().ClipboardEditor) return nullptr;
    return window->SourceEditor();
}

// With a primary file in the settings, that file is assembled; otherwise the current editor's
// source is, and its file name becomes the main file. Per-run state is replaced only once the
// session exists, so any earlier failure leaves it as it was.
bool Debugger::Start() {
    if (RefuseAllButCom()) return false;
    const std::string listing = ProgramDirectory() + std::string{kListingFileName};
    std::string mainFile = ReadPrimaryFile(SettingsPath());
    if (!mainFile.empty()) {
        AssembleFile(mainFile, listing);
    } else {
        TSourceEditor* editor = CurrentEditor();
        if (editor == nullptr) return false;
        AssembleSourceFile(kSaveBeforeRunning, EditorFileAccess(*editor), listing);
        mainFile = editor->FileName;
        if (mainFile.empty()) return false;
    }
    const auto program = CleanlyBuiltProgram(mainFile);
    if (!program) return false;
    const std::string machine = ProgramDirectory() + std::string{kDosMachineFileName};
    if (!FileExists(machine)) {
        ReportMissingDosMachine(machine);
        return false;
    }
    DebugLaunch launch{machine, *program, {}};
    // The run parameters go as one argument, unsplit: "a b" stays a single string.
    if (std::string params = ReadRunParams(SettingsPath()); !params.empty()) launch.arguments.push_back(params);
    std::string error;
    auto session = DebugSession::Start(launch, error);
    if (!session) {
        tv::MessageBox("Unable to start the program under the debugger: " + error, tv::mfError | tv::mfOKButton);
        return false;
    }
    const std::string fullMain = ExpandFileName(mainFile);
    source_ = ProgramSource(fullMain, ListingMap::Read(ReadWholeFile(listing).bytes), IncludeDirectories(fullMain));
    session_ = std::move(session);
    screenVersion_ = 0;
    hasRun_ = true;
    // With the map empty, every emplace in SourceChanged adds, so this call only records each open
    // file's change count as the baseline and returns false.
    startCounts_.clear();
    (void)SourceChanged();
    resetOffered_ = false;
    placed_.clear();
    // Breakpoints are placed before the first instruction runs, so one on it is honoured by the
    // first continue.
    SyncBreakpoints();
    return true;
}

void Debugger::StartOrContinue() {
    if (session_ == nullptr && !Start()) return;
    if (Running()) return;
    SyncBreakpoints();
    Resumed(session_->Continue());
}

// Without a session this only starts the program and shows it stopped before its first
// instruction; no step is taken.
void Debugger::StepInto() {
    if (session_ == nullptr) {
        if (Start()) Stopped();
        return;
    }
    if (Running()) return;
    SyncBreakpoints();
    // A DOS or BIOS service is no code of the program's: it runs as one step.
    Resumed(AtSoftwareInterrupt() ? session_->StepOver() : session_->StepInto());
}

void Debugger::StepOver() {
    if (session_ == nullptr) {
        if (Start()) Stopped();
        return;
    }
    if (Running()) return;
    SyncBreakpoints();
    Resumed(session_->StepOver());
}

void Debugger::RunToCursor() {
    TSourceEditor* editor = CurrentEditor();
    if (editor == nullptr) return;
    if (session_ == nullptr && !Start()) return;
    if (Running()) return;
    const auto offset = source_.CodeAtOrAfter(editor->FileName, editor->CaretPos.y + 1);
    if (!offset) {
        // A session that Start has just created still gets its execution line and windows shown
        // before the message.
        Stopped();
        tv::MessageBox("No code of the program lies at or after this line.", tv::mfInformation | tv::mfOKButton);
        return;
    }
    SyncBreakpoints();
    Resumed(session_->RunTo(*offset));
}

void Debugger::ToggleBreakpoint() {
    TSourceEditor* editor = CurrentEditor();
    if (editor == nullptr) return;
    editor->ToggleBreakpoint();
    // While the program runs the machine cannot be asked: the change is
    // placed before it next goes on.
    if (session_ != nullptr && !Running()) SyncBreakpoints();
}

// Ends the machine without Ended's exit notice or collected messages.
void Debugger::Reset() {
    if (session_ == nullptr) return;
    session_.reset();
    placed_.clear();
    ClearExecutionLine();
    if (observer_ != nullptr) observer_->ProgramStopped();
}

// Waiting up to kStepWait shows a quick step at once; a longer run stays Running and is picked up
// by later Polls.
void Debugger::Resumed(bool resumed) {
    if (!resumed) {
        // The machine did not answer: it is taken for lost.
        Ended();
        return;
    }
    const bool stopped = session_->Poll(kStepWait);
    TakeScreen();
    if (stopped) TookStop();
}

// The frame is copied only when the version moved, so the observer hears once per newer frame.
void Debugger::TakeScreen() {
    if (session_ == nullptr || session_->ScreenVersion() == screenVersion_) return;
    screenVersion_ = session_->ScreenVersion();
    screen_ = session_->Screen();
    if (observer_ != nullptr) observer_->ScreenChanged();
}

void Debugger::Poll() {
    if (session_ == nullptr) return;
    const bool stopped = session_->Poll(DebugSession::Milliseconds{0});
    TakeScreen();
    if (stopped) TookStop();
    // A change to the source is raised once per run: resetOffered_ stops repeats, and resetWanted_
    // lets Attend ask the question.
    if (session_ != nullptr && !resetOffered_ && SourceChanged()) {
        resetOffered_ = true;
        resetWanted_ = true;
        if (tv::TProgram* app = tv::TProgram::Application) app->PutEvent(tv::TEvent::Command(cmDebugAttention));
    }
}

// Running, the idle loop is asked back after 10 ms; otherwise it gets -1.
int Debugger::IdleWaitMs() const { return Running() ? kRunningPollMs : -1; }

void Debugger::TookStop() {
    if (session_->State() == DebugState::Ended)
        Ended();
    else
        Stopped();
}

// Only a stop of kind Stopped with one of StopText's signals adds a notice.
void Debugger::Stopped() {
    ShowExecutionLine();
    if (observer_ != nullptr) observer_->ProgramStopped();
    if (const auto stop = session_->LastStop(); stop && stop->kind == StopReply::Kind::Stopped)
        if (std::string text = StopText(stop->value); !text.empty()) Notify(std::move(text));
}

// The exit status and the machine's messages live in the session, so they are read before it is
// reset.
void Debugger::Ended() {
    // The program's last frame may still be on its way.
    (void)session_->Poll(DebugSession::Milliseconds{0});
    TakeScreen();
    const std::optional<int> status = session_->ExitStatus();
    std::string messages = session_->Messages();
    session_.reset();
    placed_.clear();
    ClearExecutionLine();
    if (observer_ != nullptr) observer_->ProgramStopped();
    std::string text = status ? "The program ended with exit code " + std::to_string(*status) + "."
                              : std::string("The program ended.");
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r')) messages.pop_back();
    // Standard error is added only when no exit status came; trailing line ends were trimmed
    // first, so "bad\r\n" adds "bad".
    if (!status && !messages.empty()) text += "\r" + messages;
    Notify(std::move(text));
}

void Debugger::Notify(std::string text) {
    notice_ = std::move(text);
    if (tv::TProgram* app = tv::TProgram::Application) app->PutEvent(tv::TEvent::Command(cmDebugAttention));
}

// The notice is moved out and cleared before the dialog, so one posted while the dialog is open is
// kept for the next call.
void Debugger::Attend() {
    if (!notice_.empty()) {
        const std::string text = std::move(notice_);
        notice_.clear();
        tv::MessageBox(text, tv::mfInformation | tv::mfOKButton);
    }
    if (resetWanted_) {
        resetWanted_ = false;
        // The session may have ended since the question was raised; then nothing is asked.
        if (session_ != nullptr && tv::MessageBox(std::string{kSourceChangedQuestion},
                                                  tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) == tv::cmYes)
            Reset();
    }
}

// The stop's offset goes through the listing to a file and 1-based line; the editor takes it
// 0-based. executionFile_ is set only when that file's window is open, so ClearExecutionLine knows
// where the mark lies.
void Debugger::ShowExecutionLine() {
    const auto offset = session_->ProgramOffset();
    const auto place = offset ? source_.Listing().PlaceOf(*offset) : std::nullopt;
    if (!place) {
        ClearExecutionLine();
        return;
    }
    const std::string path = source_.PathOf(*place);
    if (path != executionFile_) ClearExecutionLine();
    ShowSourceLine(path, place->line);
    if (TSourceWindow* window = FindSourceWindow(path)) {
        window->SourceEditor()->SetExecutionLine(place->line - 1);
        executionFile_ = path;
    }
}

void Debugger::ClearExecutionLine() {
    if (executionFile_.empty()) return;
    if (TSourceWindow* window = FindSourceWindow(executionFile_))
        window->SourceEditor()->SetExecutionLine(std::nullopt);
    executionFile_.clear();
}

// Only marks in open windows of the program's files count; a mark on a line without code falls to
// the next code at or after it. Unwanted breakpoints are cleared first; a set that fails stays out
// of placed_ and is tried again at the next sync.
void Debugger::SyncBreakpoints() {
    std::set<uint32_t> wanted;
    for (const std::string& file : source_.Files()) {
        const TSourceWindow* window = FindSourceWindow(file);
        if (window == nullptr) continue;
        for (const int line : window->SourceEditor()->Marks().Breakpoints())
            if (const auto offset = source_.CodeAtOrAfter(file, line + 1)) wanted.insert(*offset);
    }
    for (const uint32_t offset : placed_)
        if (!wanted.contains(offset)) session_->ClearBreakpoint(offset);
    std::set<uint32_t> placed;
    for (const uint32_t offset : wanted)
        if (placed_.contains(offset) || session_->SetBreakpoint(offset)) placed.insert(offset);
    placed_ = std::move(placed);
}

// Real-mode address from CS*16 plus the low 16 bits of EIP: CS 0x1000 and IP 0x0105 give 0x10105.
// A failed read counts as no interrupt, so the step stays a plain step.
bool Debugger::AtSoftwareInterrupt() {
    const I386Registers& registers = session_->Registers();
    const uint32_t linear = registers.word[i386_register::kCs] * 16 + (registers.word[i386_register::kEip] & 0xFFFF);
    const auto bytes = session_->ReadMemory(linear, 1);
    return bytes && !bytes->empty() && bytes->front() == kIntOpcode;
}

// A file counts as changed when its count differs from the one first recorded this run; a file
// first seen now is only recorded.
bool Debugger::SourceChanged() {
    bool changed = false;
    for (const std::string& file : source_.Files()) {
        const TSourceWindow* window = FindSourceWindow(file);
        if (window == nullptr) continue;
        const uint32_t count = window->SourceEditor()->ChangeCount;
        const auto [known, added] = startCounts_.emplace(file, count);
        if (!added && known->second != count) changed = true;
    }
    return changed;
}

// While running, keys and pastes go to the program as terminal bytes and are consumed (true); what
// SendKeys drops is ignored. Stopped, every event is left to the IDE.
bool Debugger::TakeInput(const tv::TEvent& event) {
    if (!Running()) return false;
    if (event.what == tv::evKeyDown) {
        const uint16_t key = event.keyDown.keyCode;
        // The two keys that act on the program rather than go to it.
        if (key == tv::kbCtrlF2 || key == tv::kbAltF5) return false;
        session_->SendKeys(term::TerminalBytesForKey(key));
        return true;
    }
    if (event.what == tv::evPaste && event.paste) {
        session_->SendKeys(term::TerminalBytesForPaste(event.paste->text));
        return true;
    }
    return false;
}

} // namespace kestrel
