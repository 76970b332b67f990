#pragma once
// The real IDE in a pseudo-terminal, started in a fresh program directory
// (KESTREL_HOME) that holds the built data files, from a fresh working
// directory, past its start-up banner. A later session may run again in the
// directories of an earlier one, to see what the program kept.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal/pty_terminal.hpp"

namespace e2e {

// The shared terminal harness is this suite's own vocabulary.
using namespace harness;

class IdeSession {
public:
    struct Options {
        int columns = 80;
        int rows = 25;
        std::string iniText;             // KESTREL.INI written before the start, if not empty
        bool copyResources = true;       // KESTREL.RES into the program directory
        bool resourcesInWorkDir = false; // and/or into the working directory
        bool dosMachine = true;          // kestrel-dos into the program directory
        std::vector<std::pair<std::string, std::string>> environment; // set for the program
        // Written into the program directory before the start: name, bytes.
        std::vector<std::pair<std::string, std::string>> programFiles;
        std::vector<std::string> arguments; // after the program's name
        // Written into the working directory before the start: name, contents.
        std::vector<std::pair<std::string, std::string>> workFiles;
        bool skipBanner = true;                            // press a key at the banner and wait for the desktop
                                                           // (given a KESTREL.SPF, a session meets the logo
                                                           // instead and passes it itself)
        std::optional<rlim_t> fileSizeLimit;               // the program's, in bytes (ulimit -f)
        bool standInShell = false;                         // see PtyOptions
        PaletteEmulation palette = PaletteEmulation::None; // see PtyOptions
        // When both are set, the session runs in these directories as they
        // are (the options above that fill them are ignored) and leaves them
        // in place for their owner.
        std::filesystem::path reuseProgramDir;
        std::filesystem::path reuseWorkDir;
        // When set, this executable is started instead of the build's, as an
        // installed program: with KESTREL_HOME unset, so that it finds its
        // program directory itself (ProgramDir() is then not the program's).
        std::filesystem::path installedProgram;
    };

    IdeSession() : IdeSession(Options{}) {}
    explicit IdeSession(const Options& options);
    ~IdeSession();

    PtyTerminal& Term() { return *term_; }
    bool Started() const { return term_ != nullptr; }
    const std::string& StartError() const { return error_; }
    const std::filesystem::path& ProgramDir() const { return home_; }
    const std::filesystem::path& WorkDir() const { return work_; }
    std::string ReadFile(const std::filesystem::path& path) const;

    // Waits until the desktop with its status line is on the screen.
    bool WaitForDesktop();
    // Alt+X, then the exit status (-1 when it did not end).
    int Quit();

private:
    // Makes the fresh directories of a session and fills them as the options say.
    bool PrepareDirectories(const Options& options);

    std::filesystem::path root_; // empty when the directories are borrowed
    std::filesystem::path home_;
    std::filesystem::path work_;
    std::unique_ptr<PtyTerminal> term_;
    std::string error_;
};

// The program directory of the build, with the executables and data files.
std::filesystem::path BuiltProgramDir();

} // namespace e2e
