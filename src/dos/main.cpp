// kestrel-dos [--cpu 8086|186|386|486] [--gdb HOST:PORT | --gdb-fd N]
//             [--headless [--keys-fd N] [--screen-fd N]] PROGRAM.COM [parameters...]
//
// Runs a .COM program in the built-in DOS machine on this terminal. Drive C:
// is the directory that holds the program; the parameters become the command
// tail exactly as given (a blank, then the parameters joined by blanks). The
// exit status is the program's return code (see HostExitStatus for the
// others). Ctrl+\ is Ctrl+Break; pressed a second time it ends the program.
// The processor is a 486 unless --cpu names another. --gdb waits for gdb on
// a TCP port (--gdb-fd takes an inherited connected socket or pipe) and
// serves its remote protocol, the program stopped before its first
// instruction. --headless leaves the terminal alone: the screen stays in
// video memory, keys come from the descriptor --keys-fd names, and the
// screen goes out as frames (see ScreenFrame) on the one --screen-fd names.

#include <fcntl.h>

#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dos/console/code_page.hpp"
#include "dos/console/headless_console.hpp"
#include "dos/console/terminal_console.hpp"
#include "dos/debug/debug_target.hpp"
#include "dos/debug/fd_stream.hpp"
#include "dos/debug/gdb_connection.hpp"
#include "dos/debug/gdb_server.hpp"
#include "dos/debug/tcp_listener.hpp"
#include "dos/machine.hpp"
#include "term/cp437.hpp"
#include "term/session_signals.hpp"
#include "term/terminal_session.hpp"

namespace {

using kestrel::dos::CodePage;
using kestrel::dos::DosError;
using kestrel::dos::Machine;

constexpr int kMachineFailure = 255;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: kestrel-dos [--cpu 8086|186|386|486] [--gdb HOST:PORT | --gdb-fd N]\n"
    "                   [--headless [--keys-fd N] [--screen-fd N]] PROGRAM.COM [parameters...]\n"
    "Runs a DOS .COM program with drive C: at the program's directory.\n"
    "The processor is a 486 unless --cpu names another.\n"
    "--gdb waits for gdb on HOST:PORT (127.0.0.1 when HOST is empty, a free port for 0);\n"
    "--gdb-fd N serves gdb on the connected socket or pipe N. The program stops before\n"
    "its first instruction; addresses are linear (segment * 16 + offset).\n"
    "--headless never touches the terminal: the screen stays in video memory (text page\n"
    "at B8000h), --keys-fd N gives the bytes a terminal would send for keys, and\n"
    "--screen-fd N gets a frame of the screen each time it changes.\n"
    "Ctrl+\\ is Ctrl+Break; press it twice to end a program that does not stop.\n";

struct Options {
    kestrel::dos::CpuModel model = kestrel::dos::CpuModel::I80486;
    std::optional<kestrel::dos::ListenAddress> gdbAddress;
    std::optional<int> gdbFd;
    bool headless = false;
    std::optional<int> keysFd;
    std::optional<int> screenFd;
    int first = 1; // the program's argument
};

// An open descriptor named by its number; nothing (after a message) when
// `value` is not one.
std::optional<int> ParseDescriptor(const char* value) {
    const std::string_view text = value;
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc{} || end != text.data() + text.size() || fd < 0 || ::fcntl(fd, F_GETFD) < 0) {
        std::fprintf(stderr, "kestrel-dos: \"%s\" is not an open file descriptor\n", value);
        return std::nullopt;
    }
    return fd;
}

// The options before the program's name; nothing (after a message) when
// one is wrong.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    while (options.first + 1 < argc) {
        const std::string_view option = argv[options.first];
        const char* value = argv[options.first + 1];
        if (option == "--headless") {
            options.headless = true;
            ++options.first;
            continue;
        }
        if (option == "--cpu") {
            const auto chosen = kestrel::dos::ParseCpuModel(value);
            if (!chosen) {
                std::fprintf(stderr, "kestrel-dos: unknown processor \"%s\" (choose 8086, 186, 386 or 486)\n", value);
                return std::nullopt;
            }
            options.model = *chosen;
        } else if (option == "--gdb") {
            options.gdbAddress = kestrel::dos::ParseListenAddress(value);
            if (!options.gdbAddress) {
                std::fprintf(stderr, "kestrel-dos: \"%s\" is not HOST:PORT\n", value);
                return std::nullopt;
            }
        } else if (option == "--gdb-fd" || option == "--keys-fd" || option == "--screen-fd") {
            const auto fd = ParseDescriptor(value);
            if (!fd) {
                return std::nullopt;
            }
            (option == "--gdb-fd" ? options.gdbFd : option == "--keys-fd" ? options.keysFd : options.screenFd) = *fd;
        } else {
            break;
        }
        options.first += 2;
    }
    // On the terminal the keys and the screen are the terminal's.
    for (const auto& [fd, name] :
         {std::pair{options.keysFd, "--keys-fd"}, std::pair{options.screenFd, "--screen-fd"}}) {
        if (fd && !options.headless) {
            std::fprintf(stderr, "kestrel-dos: %s needs --headless\n", name);
            return std::nullopt;
        }
    }
    return options;
}

// The debugger's stream: the inherited descriptor, or the one connection
// accepted on the listening address. Nothing (after a message) on failure.
std::unique_ptr<kestrel::dos::ByteStream> ConnectDebugger(const Options& options) {
    if (options.gdbFd) {
        return std::make_unique<kestrel::dos::FdStream>(*options.gdbFd);
    }
    std::string error;
    auto listener = kestrel::dos::TcpListener::Open(*options.gdbAddress, error);
    if (!listener) {
        std::fprintf(stderr, "kestrel-dos: cannot listen for gdb on %s:%u: %s\n", options.gdbAddress->host.c_str(),
                     unsigned{options.gdbAddress->port}, error.c_str());
        return nullptr;
    }
    std::fprintf(stderr, "kestrel-dos: waiting for gdb on %s:%u\n", options.gdbAddress->host.c_str(),
                 unsigned{listener->Port()});
    const int fd = listener->Accept();
    if (fd < 0) {
        std::fprintf(stderr, "kestrel-dos: no connection from gdb\n");
        return nullptr;
    }
    return std::make_unique<kestrel::dos::FdStream>(fd);
}

// Code page 437 from the terminal library's table.
class Cp437CodePage final : public CodePage {
public:
    Cp437CodePage() {
        for (unsigned i = 0; i < glyphs_.size(); ++i) {
            glyphs_[i] = term::Cp437ToUtf8(static_cast<uint8_t>(i));
        }
    }
    std::string_view ToUtf8(uint8_t character) const override { return glyphs_[character]; }
    std::optional<uint8_t> FromUnicode(char32_t codePoint) const override { return term::UnicodeToCp437(codePoint); }

private:
    std::array<std::string, 256> glyphs_;
};

std::atomic<Machine*> g_machine{nullptr};

void StopMachine(int signal) {
    if (Machine* machine = g_machine.load()) {
        machine->RequestStop(signal);
    }
}

// Without a terminal only the requests to end from outside are the
// machine's: the terminal's keys, suspends and resizes belong to the front end.
void InstallHeadlessSignals() {
    for (int signal : {SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = StopMachine;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// Runs the machine under the debugger when there is one.
kestrel::dos::ProgramExit RunMachine(Machine& machine, kestrel::dos::ByteStream* debugger) {
    if (debugger == nullptr) {
        return machine.Run();
    }
    kestrel::dos::GdbConnection connection(*debugger);
    kestrel::dos::DebugTarget target(machine);
    return kestrel::dos::GdbServer(connection, target).Serve();
}

std::string LoadErrorText(DosError error) {
    switch (error) {
    case DosError::FileNotFound: return "cannot open the program";
    case DosError::AccessDenied: return "cannot read the program (it is a directory or may not be read)";
    case DosError::InsufficientMemory: return "the program is too big for a .COM file (at most 65278 bytes)";
    case DosError::InvalidData: return ".EXE programs are not supported; build a .COM file";
    default: return "cannot load the program (DOS error " + std::to_string(static_cast<int>(error)) + ")";
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        return kUsageError;
    }
    const int first = options->first;
    if (argc <= first || std::string_view(argv[first]) == "--help") {
        std::fputs(kUsage, stderr);
        return argc <= first ? kUsageError : 0;
    }
    const std::filesystem::path program = argv[first];
    std::string parameters;
    for (int i = first + 1; i < argc; ++i) {
        parameters += (i > first + 1 ? " " : "");
        parameters += argv[i];
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::absolute(program, error).parent_path();

    const Cp437CodePage codePage;
    std::optional<kestrel::dos::TerminalConsole> terminal;
    std::optional<kestrel::dos::HeadlessConsole> headless;
    kestrel::dos::HostConsole* console = nullptr;
    if (options->headless) {
        console = &headless.emplace(options->keysFd.value_or(-1), options->screenFd.value_or(-1));
    } else {
        console = &terminal.emplace(codePage, kestrel::dos::TerminalConsole::DetectColorDepth());
        terminal->SetPictureDepth(kestrel::dos::TerminalConsole::DetectPictureDepth(1));
    }
    Machine machine(*console, root, options->model);
    const DosError loaded = machine.LoadFile(program, parameters);
    if (loaded != DosError::None) {
        std::fprintf(stderr, "kestrel-dos: %s: %s\n", program.c_str(), LoadErrorText(loaded).c_str());
        return kMachineFailure;
    }

    if (options->screenFd || options->gdbAddress || options->gdbFd) {
        // A front end or debugger that goes away must not end the machine with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
    }
    std::unique_ptr<kestrel::dos::ByteStream> debugger;
    if (options->gdbAddress || options->gdbFd) {
        debugger = ConnectDebugger(*options);
        if (!debugger) {
            return kMachineFailure;
        }
    }

    kestrel::dos::ProgramExit exit;
    if (terminal) {
        term::TerminalSession session(0, 1);
        g_machine.store(&machine);
        term::InstallSessionSignals(StopMachine);
        exit = RunMachine(machine, debugger.get());
        terminal->Close();
        g_machine.store(nullptr);
    } else {
        g_machine.store(&machine);
        InstallHeadlessSignals();
        exit = RunMachine(machine, debugger.get());
        g_machine.store(nullptr);
    }
    if (!exit.message.empty()) {
        std::fprintf(stderr, "kestrel-dos: %s\n", exit.message.c_str());
    }
    return kestrel::dos::HostExitStatus(exit);
}
