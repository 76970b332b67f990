#pragma once
// The application object: builds the desktop, menus and status line, keeps
// the clock and the memory gauge, applies the command rules when idle, and
// takes the screen-capture key before any view.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assemble/source_assembly.hpp"
#include "core/file_history_link.hpp"
#include "core/program_directory.hpp"
#include "debug/debug_windows.hpp"
#include "debug/debugger.hpp"
#include "editor/source_assembly_link.hpp"
#include "shell/recovery_keeper.hpp"
#include "tv/app/application.hpp"
#include "tv/menus/menu.hpp"

namespace kestrel {

class TClockView;
class THelpTextWindow;
class TSourceWindow;
class TMemoryGauge;

class TMainApp : public tv::TApplication, private FileHistoryLink {
public:
    // programDir ends in "/"; the settings live there in KESTREL.INI.
    TMainApp(tv::TDisplayDevice& display, tv::TInputDevice& input, std::string programDir);
    ~TMainApp() override;

    void GetEvent(tv::TEvent& event) override;
    tv::TPalette GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;
    void Idle() override;
    int IdleWaitMs() override;
    bool InterceptInput(const tv::TEvent& event) override;
    std::unique_ptr<tv::TMenuBar> InitMenuBar(tv::TRect r) override;
    std::unique_ptr<tv::TStatusLine> InitStatusLine(tv::TRect r) override;
    void WriteShellMsg() override;
    void DosShell() override;
    // Runs a child program on the terminal and brings the screen back;
    // answers the DOS exit word of the program.
    virtual uint16_t SpawnProgram(const std::string& programPath, const std::vector<std::string>& arguments,
                                  bool waitForKey, const std::string& waitMessage);

    // 0: 25 lines, 1: 43/50 lines.
    void SetScreenSize(int mode);
    // Bit 0 switches the backup copies made when saving.
    void SetEditorOptions(int options);
    // Shows the primary file's name beside "~P~rimary file..." (empty: none).
    void SetPrimaryFile(const std::string& path);

    std::string IniPath() const { return SettingsPathIn(ProgramDir); }

    // What opening a name that leads to nothing does: refused with the read
    // error, or an empty window that takes the name and creates the file on
    // its first save (the command line's new files).
    enum class MissingFile { IsAnError, StartsEmpty };
    // Opens a file (or, with an empty path, an untitled text) in a new source
    // window; null when the window was refused (the file could not be loaded).
    TSourceWindow* OpenEditor(const std::string& path, MissingFile missing = MissingFile::IsAnError);
    // File > New > ASM assistant: asks for the project's choices page by
    // page and types their skeleton into a new untitled window.
    void RunAsmAssistant();
    void ShowClipboard();
    // Shows a help file's topic for a context in the one modeless help
    // window, creating it or switching its file as needed.
    void ShowHelpTopic(const std::string& path, uint16_t context);
    // Shows the topic of an instruction from the opcode help files.
    void ShowOpcodeHelp(std::string_view word);
    // The program being debugged, if any.
    Debugger& Debug() { return debugger_; }
    // The recovery files of the source windows' unsaved texts.
    RecoveryKeeper& Recovery() { return recovery_; }

    TSourceWindow* ClipWindow = nullptr;
    TClockView* ClockView = nullptr;
    tv::TWindow* ErrorWindow = nullptr;
    bool ErrorWindowOpen = false;
    TMemoryGauge* MemoryGauge = nullptr;
    std::string HelpFileName;
    bool HelpWindowOpen = false;
    THelpTextWindow* HelpWindow = nullptr;
    std::string ProgramDir;
    tv::TMenuItem* PrimaryFileItem = nullptr;
    tv::TMenu* ReopenMenu = nullptr;

protected:
    void ScreenResized() override;
    // The settings and histories are kept; open windows are not saved, as
    // when the program ends with them open, but their unsaved texts go to
    // their recovery files.
    [[noreturn]] void StopRequested(int signal) override;

private:
    tv::TRect ClockBounds() const;
    tv::TRect GaugeBounds() const;
    void PlaceClock();
    void PlaceGauge();
    void ScreenCapture();
    // The desktop commands; answer false for a command they do not take.
    bool HandleCommand(const tv::MessageEvent& message);
    // The Debug menu's commands (debug_commands); false for any other.
    bool HandleDebugCommand(uint16_t command);
    // KESTREL.HLP, 8086HELP.HLP or 8087HELP.HLP where FindProgramFile finds it.
    std::string HelpPath(std::string_view fileName) const;
    void BringHelpWindowForward();
    void OpenFile();
    void ChoosePrimaryFile();
    void ClearPrimaryFile();
    void BuildPrimaryFile();
    void RunPrimaryFile();
    void EnvironmentOptions();
    void ReopenFile(int k);
    void CreateClipboardWindow();

    // Remembers a closed file in the reopen list and the settings.
    void RememberFile(const std::string& path) override;

    // What the lower layers reach of the application.
    ProgramDirectoryScope programDirectoryScope_{ProgramDir};
    FileHistorySlot::Scope fileHistoryScope_{*this};
    SourceAssembly sourceAssembly_;
    SourceAssemblySlot::Scope sourceAssemblyScope_{sourceAssembly_};
    RecoveryKeeper recovery_{ProgramDir};
    // Last: the program being debugged ends before anything else goes.
    Debugger debugger_;
    DebugWindows debugWindows_{debugger_};
};

// The one application object while it exists.
TMainApp* MainApp();

} // namespace kestrel
