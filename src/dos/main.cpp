// kestrel-dos [--cpu 8086|186|386|486] PROGRAM.COM [parameters...]
//
// Runs a .COM program in the built-in DOS machine on this terminal. Drive C:
// is the directory that holds the program; the parameters become the command
// tail exactly as given (a blank, then the parameters joined by blanks). The
// exit status is the program's return code (see HostExitStatus for the
// others). Ctrl+\ is Ctrl+Break; pressed a second time it ends the program.
// The processor is a 486 unless --cpu names another.

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dos/console/code_page.hpp"
#include "dos/console/terminal_console.hpp"
#include "dos/machine.hpp"
#include "term/cp437.hpp"
#include "term/session_signals.hpp"
#include "term/terminal_session.hpp"

namespace {

using kestrel::dos::CodePage;
using kestrel::dos::DosError;
using kestrel::dos::Machine;

constexpr int kMachineFailure = 255;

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
    int first = 1;
    kestrel::dos::CpuModel model = kestrel::dos::CpuModel::I80486;
    if (argc > 2 && std::string_view(argv[1]) == "--cpu") {
        const auto chosen = kestrel::dos::ParseCpuModel(argv[2]);
        if (!chosen) {
            std::fprintf(stderr, "kestrel-dos: unknown processor \"%s\" (choose 8086, 186, 386 or 486)\n", argv[2]);
            return 2;
        }
        model = *chosen;
        first = 3;
    }
    if (argc <= first || std::string_view(argv[first]) == "--help") {
        std::fprintf(stderr, "usage: kestrel-dos [--cpu 8086|186|386|486] PROGRAM.COM [parameters...]\n"
                             "Runs a DOS .COM program with drive C: at the program's directory.\n"
                             "The processor is a 486 unless --cpu names another.\n"
                             "Ctrl+\\ is Ctrl+Break; press it twice to end a program that does not stop.\n");
        return argc <= first ? 2 : 0;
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
    kestrel::dos::TerminalConsole console(codePage, kestrel::dos::TerminalConsole::DetectColorDepth());
    console.SetPictureDepth(kestrel::dos::TerminalConsole::DetectPictureDepth(1));
    Machine machine(console, root, model);
    const DosError loaded = machine.LoadFile(program, parameters);
    if (loaded != DosError::None) {
        std::fprintf(stderr, "kestrel-dos: %s: %s\n", program.c_str(), LoadErrorText(loaded).c_str());
        return kMachineFailure;
    }

    kestrel::dos::ProgramExit exit;
    {
        term::TerminalSession session(0, 1);
        g_machine.store(&machine);
        term::InstallSessionSignals(StopMachine);
        exit = machine.Run();
        console.Close();
        g_machine.store(nullptr);
    }
    if (!exit.message.empty()) {
        std::fprintf(stderr, "kestrel-dos: %s\n", exit.message.c_str());
    }
    return kestrel::dos::HostExitStatus(exit);
}
