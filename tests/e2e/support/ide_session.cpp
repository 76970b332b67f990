/*
 * Starts the IDE in a pseudo-terminal for one test, either in two borrowed directories or in a
 * fresh temporary root holding "home" and "work" subdirectories filled as the options say. The
 * constructor builds the PtyOptions (command line, environment, size, palette, file size limit)
 * and, when asked, passes the banner and waits for the desktop. The destructor ends the terminal
 * first, and removes the temporary root only when this session made it. Quit sends Alt+X and turns
 * the wait status into an exit code.
 */
#include "support/ide_session.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

std::filesystem::path BuiltProgramDir() { return KESTREL_PROGRAM_DIR; }

IdeSession::IdeSession(const Options& options) {
    // Both paths must be set to borrow directories; with only one set, fresh ones are made. root_
    // stays empty here, so the destructor leaves them.
    if (!options.reuseProgramDir.empty() && !options.reuseWorkDir.empty()) {
        home_ = options.reuseProgramDir;
        work_ = options.reuseWorkDir;
    } else if (!PrepareDirectories(options)) {
        // term_ stays null on this path, so Started() is false and StartError() holds the reason.
        return;
    }

    PtyOptions pty;
    // The build's executable finds its data through KESTREL_HOME; an installed one has it unset so
    // that it searches for itself.
    if (options.installedProgram.empty()) {
        pty.argv = {(BuiltProgramDir() / "kestrel").string()};
        pty.environment = {{"KESTREL_HOME", home_.string()}};
    } else {
        pty.argv = {options.installedProgram.string()};
        pty.unsetEnvironment = {"KESTREL_HOME"};
    }
    pty.argv.insert(pty.argv.end(), options.arguments.begin(), options.arguments.end());
    pty.environment.insert(pty.environment.end(), options.environment.begin(), options.environment.end());
    pty.workingDirectory = work_.string();
    pty.columns = options.columns;
    pty.rows = options.rows;
    pty.palette = options.palette;
    pty.fileSizeLimit = options.fileSizeLimit;
    pty.standInShell = options.standInShell;
    term_ = PtyTerminal::Start(pty, &error_);
    if (term_ && options.skipBanner) {
        // A space passes the banner, and then the desktop's status line shows the program is
        // ready.
        term_->WaitForText("KESTREL version 1.1");
        term_->Send(" ");
        WaitForDesktop();
    }
}

bool IdeSession::PrepareDirectories(const Options& options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the buffer, so pattern then names the made directory.
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = "no temporary directory";
        return false;
    }
    root_ = pattern;
    home_ = root_ / "home";
    work_ = root_ / "work";
    std::filesystem::create_directories(home_);
    std::filesystem::create_directories(work_);
    if (options.copyResources) std::filesystem::copy_file(BuiltProgramDir() / "KESTREL.RES", home_ / "KESTREL.RES");
    // kestrel-dos is linked only when the build made it, so a session without it still starts.
    if (options.dosMachine && std::filesystem::exists(BuiltProgramDir() / "kestrel-dos"))
        std::filesystem::create_symlink(BuiltProgramDir() / "kestrel-dos", home_ / "kestrel-dos");
    if (options.resourcesInWorkDir)
        std::filesystem::copy_file(BuiltProgramDir() / "KESTREL.RES", work_ / "KESTREL.RES");
    if (!options.iniText.empty()) std::ofstream(home_ / "KESTREL.INI", std::ios::binary) << options.iniText;
    for (const auto& [name, bytes] : options.programFiles) std::ofstream(home_ / name, std::ios::binary) << bytes;
    for (const auto& [name, contents] : options.workFiles) std::ofstream(work_ / name, std::ios::binary) << contents;
    return true;
}

IdeSession::~IdeSession() {
    // The program ends before its directories are removed beneath it.
    term_.reset();
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

bool IdeSession::WaitForDesktop() { return term_->WaitForText("F1 Help"); }

int IdeSession::Quit() {
    term_->Send("\x1bx");
    const auto status = term_->WaitForExit();
    // Also -1 when the program ended by a signal rather than by exiting.
    if (!status || !WIFEXITED(*status)) return -1;
    return WEXITSTATUS(*status);
}

std::string IdeSession::ReadFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace e2e
