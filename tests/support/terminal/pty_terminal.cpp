#include "support/terminal/pty_terminal.hpp"

#include "support/terminal/child_status.hpp"
#include "support/terminal/process_tree.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace harness {
namespace {

// Exit codes of the child when it cannot become the program.
constexpr int kCannotChangeDirectory = 126;
constexpr int kCannotExecute = 127;

// Later steps override earlier ones: the inherited environment, the removals, TERM,
// options.environment, then unsetEnvironment, so a name in unsetEnvironment wins even over one set
// in options. Because the result is a map, a name given twice keeps its last value.
std::map<std::string, std::string> ChildEnvironment(const PtyOptions& options) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        // Entries without '=' are dropped.
        if (equals != std::string_view::npos) env[std::string(text.substr(0, equals))] = text.substr(equals + 1);
    }
    for (const char* name : {"COLORTERM", "NO_COLOR", "TMUX", "TMUX_PANE"}) env.erase(name);
    env["TERM"] = "xterm-256color";
    for (const auto& [name, value] : options.environment) env[name] = value;
    for (const auto& name : options.unsetEnvironment) env.erase(name);
    return env;
}

// The kernel's settings of a new pseudo-terminal, made explicit so that they
// are known before the program can change them.
termios FreshTerminalModes() {
    termios modes{};
    int master = -1;
    int slave = -1;
    // If openpty fails, zeroed modes are returned and forkpty applies them as they are.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &modes);
        ::close(slave);
        ::close(master);
    }
    return modes;
}

} // namespace

std::unique_ptr<PtyTerminal> PtyTerminal::Start(const PtyOptions& options, std::string* error) {
    if (options.argv.empty()) {
        if (error) *error = "no program to start";
        return nullptr;
    }
    // Everything the child needs is built before fork: after it, only exec.
    std::vector<std::string> envStrings;
    // The char pointers in envp and argv point into envStrings and argStrings, which must stay
    // alive until exec in the child.
    for (const auto& [name, value] : ChildEnvironment(options)) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = options.argv;
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    int programPid[2] = {-1, -1};
    if (options.standInShell && (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || ::pipe2(programPid, O_CLOEXEC) != 0)) {
        if (error) *error = std::string("stand-in shell: ") + std::strerror(errno);
        return nullptr;
    }
    // The same modes are given to forkpty and kept as initialModes_, so InitialModes reports
    // exactly what the program started with.
    termios modes = FreshTerminalModes();
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, &modes, &size);
    if (pid < 0) {
        if (error) *error = std::string("forkpty: ") + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0 && options.standInShell) {
        const pid_t program = ::fork();
        if (program > 0) {
            [[maybe_unused]] const ssize_t n = ::write(programPid[1], &program, sizeof program);
            // Waits without reaping, so that the program's status is left for
            // the test; a hang-up ends the stand-in first, as a shell's.
            siginfo_t ended{};
            while (::waitid(P_PID, static_cast<id_t>(program), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
            ::_exit(0);
        }
        if (program < 0) ::_exit(kCannotExecute);
    }
    if (pid == 0) {
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
            ::_exit(kCannotChangeDirectory);
        // getrlimit first, so that the hard limit is kept and only the soft limit changes.
        if (options.fileSizeLimit) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = *options.fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(kCannotExecute);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    if (!options.standInShell) return std::unique_ptr<PtyTerminal>(new PtyTerminal(master, pid, -1, options, modes));
    ::close(programPid[1]);
    pid_t program = -1;
    const ssize_t n = ::read(programPid[0], &program, sizeof program);
    ::close(programPid[0]);
    auto terminal =
        std::unique_ptr<PtyTerminal>(new PtyTerminal(master, n == sizeof program ? program : pid, pid, options, modes));
    if (n != sizeof program && error) *error = "the stand-in shell could not start the program";
    return n == sizeof program ? std::move(terminal) : nullptr;
}

PtyTerminal::PtyTerminal(int master, pid_t pid, pid_t standIn, const PtyOptions& options, const termios& initialModes)
    : master_(master), pid_(pid), standIn_(standIn), initialModes_(initialModes),
      terminal_(options.columns, options.rows) {
    // Replies that libvterm produces, such as answers to queries, go straight back to the
    // program's input.
    terminal_.OnAnswer([this](std::string_view bytes) { WriteToProgram(bytes); });
    terminal_.EmulatePalette(options.palette);
    if (options.honourResizeRequests)
        terminal_.OnResizeRequest([this](int columns, int rows) { Resize(columns, rows); });
}

// The descendants are listed before anything is killed. Once the program dies, its children are
// reparented and can no longer be found under pid_.
PtyTerminal::~PtyTerminal() {
    // A child the program left running would outlive the test. Only an
    // unreaped program's number is still its own to look up.
    const std::vector<pid_t> started = status_ ? std::vector<pid_t>{} : DescendantsOf(pid_);
    if (!status_) ::kill(pid_, SIGKILL);
    if (standIn_ > 0) ::kill(standIn_, SIGKILL);
    for (const pid_t child : started) ::kill(child, SIGKILL);
    if (standIn_ > 0) {
        while (::waitpid(standIn_, nullptr, 0) < 0 && errno == EINTR) {}
        standIn_ = -1;
    }
    if (!status_) Reap(true);
    // Orphans come to this process when it adopts them.
    for (const pid_t child : started) ::waitpid(child, nullptr, WNOHANG);
    if (master_ >= 0) ::close(master_);
}

// Closing the only master descriptor hangs up the program's side. endOfOutput_ stops Pump and
// WaitFor from polling a closed descriptor.
void PtyTerminal::HangUp() {
    if (master_ < 0) return;
    ::close(master_);
    master_ = -1;
    endOfOutput_ = true;
}

// Partial writes are resumed from where they stopped. On EAGAIN, the program's output is drained
// so that it can go on and read more input.
void PtyTerminal::WriteToProgram(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            Pump(1ms); // the program is not reading: let its output drain
            continue;
        }
        // Any other error, including the EBADF seen after HangUp, drops the rest of the bytes
        // without a report.
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void PtyTerminal::Send(std::string_view bytes) { WriteToProgram(bytes); }

// Only the first read waits, up to the timeout. After it, reading continues until EAGAIN with no
// further wait. A timeout of 0 makes this a non-blocking check.
bool PtyTerminal::Pump(std::chrono::milliseconds timeout) {
    if (endOfOutput_) return false;
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    bool any = false;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            const std::string_view bytes(buffer, static_cast<size_t>(n));
            output_.append(bytes);
            // Write can call back into WriteToProgram (for answers) or into Resize before it
            // returns.
            terminal_.Write(bytes);
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EIO: every holder of the other end has closed it.
        if (n == 0 || (n < 0 && errno != EAGAIN)) endOfOutput_ = true;
        return any;
    }
}

// done() is checked before any pumping, so a condition that already holds returns true even with a
// zero timeout. The deadline can be overshot by up to one 20ms pump.
bool PtyTerminal::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (!Pump(20ms) && endOfOutput_) {
            // Nothing more will come; avoid spinning on a closed terminal.
            return done();
        }
    }
    return true;
}

bool PtyTerminal::WaitForText(std::string_view utf8, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return terminal_.Contains(utf8); }, timeout);
}

void PtyTerminal::Resize(int columns, int rows) {
    terminal_.Resize(columns, rows);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

// Nothing is sent after the program is reaped, since its pid may by then name an unrelated
// process.
void PtyTerminal::Signal(int signalNumber) {
    if (!status_) ::kill(pid_, signalNumber);
}

termios PtyTerminal::Modes() const {
    // On the controlling side of a pseudo-terminal, the modes read are
    // those of the program's side.
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}

bool PtyTerminal::LineMode() const {
    const tcflag_t wanted = ICANON | ECHO | ISIG;
    // All three flags must be set; losing any one of them, for example ECHO, makes this false.
    return (Modes().c_lflag & wanted) == wanted;
}

// With wait true the call blocks until the program ends, retrying on EINTR. If waitpid fails for
// any other reason, status_ stays empty.
void PtyTerminal::Reap(bool wait) {
    // The stand-in's own end is of no interest; reaping it hands the program
    // over to this process.
    if (standIn_ > 0 && ::waitpid(standIn_, nullptr, WNOHANG) == standIn_) standIn_ = -1;
    if (status_) return;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = status;
}

bool PtyTerminal::Running() {
    Reap(false);
    return !status_;
}

std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Output is pumped while waiting, so that a program blocked on a full terminal buffer can
    // still finish.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        Pump(10ms);
    }
    // Take in the last words it wrote before it went.
    while (Pump(50ms)) {}
    return status_;
}

std::optional<int> PtyTerminal::WaitForExitCode(std::chrono::milliseconds timeout) {
    const std::optional<int> status = WaitForExit(timeout);
    if (!status) return std::nullopt;
    // For example, a program killed by SIGKILL (9) gives 137.
    return ShellStatus(*status);
}

} // namespace harness
