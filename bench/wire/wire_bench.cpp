// What a session costs on the wire and at rest, measured on the real program
// in a pseudo-terminal and, side by side, on vim with syntax colouring (when
// it is installed) editing the same file with the same keys: bytes per typed
// character in the middle of a tab-indented and of a space-indented line,
// bytes per page down, at three colour depths; for the program alone, the
// bytes of one assemble round trip (Alt+F9 on a file with one error, until
// the error window is shown and the output goes quiet; nasm is needed);
// wake-ups and CPU time per idle second; and the time from a key to the
// first byte of its answer.
//
//   bench_wire [--keys N] [--idle-seconds S] [--program PATH] [--dump]
//
// --program runs another build of the program (for figures before and
// after a change), with its own program directory; --dump shows the bytes
// of the last character and page of each measure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "support/ide_session.hpp"
#include "support/terminal/pty_terminal.hpp"
#include "support/terminal/run_command.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Depth {
    const char* name;
    const char* term;
    const char* colorTerm; // empty: unset
    // Most terminal emulators tell and take their palette (OSC 4); some,
    // and tmux, do not.
    harness::PaletteEmulation palette = harness::PaletteEmulation::None;
};

constexpr Depth kDepths[] = {
    {"16 colours", "xterm", ""},
    {"256 colours, palette kept (tmux)", "xterm-256color", ""},
    {"true colour, palette kept (tmux)", "xterm-256color", "truecolor"},
    {"256 colours, palette taken (xterm)", "xterm-256color", "", harness::PaletteEmulation::Full},
    {"true colour, palette taken (xterm)", "xterm-256color", "truecolor", harness::PaletteEmulation::Full},
};

// Well inside what one editor window holds (64 KB).
constexpr int kLines = 1000;

// A program as people write it: labels, instructions with varied operands,
// comments after a tab or after spaces, blank lines; the same every run.
// Tab-indented lines and space-indented lines take turns.
std::string SourceText() {
    const char* mnemonics[] = {"mov", "add", "cmp", "jne", "push", "pop", "call", "xor", "inc", "lea", "shl", "int"};
    const char* operands[] = {"ax, [bx+si+4]", "cx, 10", "dx, word [bp-2]", "si, msg",     "al, 0Dh", "di, es:[di]",
                              "bx, ax",        "0x21",   "next_line",       "[counter], 1"};
    const char* comments[] = {"load the word", "count the loop", "end of line?", "next character", "",
                              "print it",      "keep the count", "DOS service"};
    std::string text;
    unsigned seed = 12345;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int n = 0; n < kLines; ++n) {
        if (n > 1 && next(9) == 0) {
            text += "label_" + std::to_string(n) + ":\n";
            continue;
        }
        if (n > 1 && next(12) == 0) {
            text += "\n";
            continue;
        }
        const std::string mnemonic = mnemonics[next(12)];
        const std::string operand = operands[next(10)];
        const std::string comment = comments[next(8)];
        std::string line;
        if (n % 2 == 0) {
            line = "\t" + mnemonic + "\t" + operand;
            if (!comment.empty()) line += "\t\t; " + comment;
        } else {
            line = "        " + mnemonic + std::string(8 - mnemonic.size(), ' ') + operand;
            if (!comment.empty()) line += std::string(line.size() < 32 ? 32 - line.size() : 1, ' ') + "; " + comment;
        }
        text += line + "\n";
    }
    return text;
}

// Takes in output until the program has been quiet for a while.
void Settle(harness::PtyTerminal& terminal) {
    while (terminal.Pump(60ms)) {}
}

struct Figures {
    double tabLine = 0;   // bytes per typed character
    double spaceLine = 0; // bytes per typed character
    double pageDown = 0;  // bytes per page
    double latencyMs = 0; // median, key to first byte
};

// Keys of one editor: how to reach the middle of the first (tab) or second
// (space) line, and the page-down key.
struct Keys {
    std::string toTabLineMiddle;
    std::string toSpaceLineMiddle;
    std::string pageDown;
    std::string leave; // after typing, before the next measure
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool g_dump = false;

// The bytes as C escapes, for reading where they go.
void Dump(const char* what, std::string_view bytes) {
    if (!g_dump) return;
    std::string shown;
    for (const unsigned char c : bytes) {
        if (c == 0x1b)
            shown += "\\e";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else
            shown += static_cast<char>(c);
    }
    std::printf("    %s (%zu bytes): %s\n", what, bytes.size(), shown.c_str());
}

// Types count characters one at a time, each answered in full before the next.
double BytesPerTyped(harness::PtyTerminal& terminal, int count, std::vector<double>& latencies) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        const size_t before = terminal.Output().size();
        const auto sent = Clock::now();
        terminal.Send(std::string(1, static_cast<char>('a' + i % 26)));
        if (terminal.Pump(2s))
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        Settle(terminal);
        total += terminal.Output().size() - before;
        if (i == count - 1) Dump("last character", std::string_view(terminal.Output()).substr(before));
    }
    return static_cast<double>(total) / count;
}

double BytesPerPage(harness::PtyTerminal& terminal, const std::string& pageDown, int count) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        const size_t before = terminal.Output().size();
        terminal.Send(pageDown);
        Settle(terminal);
        total += terminal.Output().size() - before;
        if (i == count - 1) Dump("last page", std::string_view(terminal.Output()).substr(before));
    }
    return static_cast<double>(total) / count;
}

Figures Measure(harness::PtyTerminal& terminal, const Keys& keys, int count) {
    Figures figures;
    std::vector<double> latencies;
    Settle(terminal);
    terminal.Send(keys.toTabLineMiddle);
    Settle(terminal);
    figures.tabLine = BytesPerTyped(terminal, count, latencies);
    terminal.Send(keys.toSpaceLineMiddle);
    Settle(terminal);
    figures.spaceLine = BytesPerTyped(terminal, count, latencies);
    terminal.Send(keys.leave);
    Settle(terminal);
    figures.pageDown = BytesPerPage(terminal, keys.pageDown, count);
    figures.latencyMs = Median(latencies);
    return figures;
}

// A source with one error, on its third line.
constexpr const char* kOneErrorSource = "org 100h\nmov ax, 1\nmov ax, nowhere\nret\n";

// Alt+F9 in a fresh session on the one-error source: the bytes from the key
// until the error window is shown and nothing more comes. Nothing without nasm.
std::optional<double> BytesPerAssembly(const e2e::IdeSession::Options& base) {
    if (!harness::ProgramInPath("nasm")) return std::nullopt;
    e2e::IdeSession::Options options = base;
    options.workFiles = {{"one.asm", kOneErrorSource}};
    options.arguments = {"one.asm"};
    e2e::IdeSession ide(options);
    if (!ide.Started() || !ide.Term().WaitForText("one.asm")) return std::nullopt;
    Settle(ide.Term());
    const size_t before = ide.Term().Output().size();
    ide.Term().Send("\x1b[20;3~"); // Alt+F9
    if (!ide.Term().WaitForText("one.asm:3: error:")) return std::nullopt;
    Settle(ide.Term());
    const std::string_view bytes = std::string_view(ide.Term().Output()).substr(before);
    Dump("assemble round trip", bytes);
    ide.Quit();
    return static_cast<double>(bytes.size());
}

struct Idle {
    double wakeUpsPerSecond = 0;
    double cpuPercent = 0;
};

std::optional<long> ProcField(pid_t pid, const std::string& file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return std::nullopt;
}

std::optional<long> CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    // state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::strtol(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtol(field.c_str(), nullptr, 10);
    }
    return utime + stime;
}

// Wake-ups are the voluntary context switches: each sleep that ends.
Idle MeasureIdle(harness::PtyTerminal& terminal, int seconds) {
    Settle(terminal);
    const pid_t pid = terminal.Pid();
    const auto switches0 = ProcField(pid, "status", "voluntary_ctxt_switches:");
    const auto ticks0 = CpuTicks(pid);
    const auto start = Clock::now();
    // The terminal is read now and then, as a real one would, without input.
    while (Clock::now() - start < std::chrono::seconds(seconds)) terminal.Pump(200ms);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const auto switches1 = ProcField(pid, "status", "voluntary_ctxt_switches:");
    const auto ticks1 = CpuTicks(pid);
    Idle idle;
    if (switches0 && switches1) idle.wakeUpsPerSecond = static_cast<double>(*switches1 - *switches0) / elapsed;
    if (ticks0 && ticks1)
        idle.cpuPercent =
            100.0 * static_cast<double>(*ticks1 - *ticks0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
    return idle;
}

std::vector<std::pair<std::string, std::string>> Environment(const Depth& depth) {
    std::vector<std::pair<std::string, std::string>> environment{{"TERM", depth.term}};
    if (*depth.colorTerm) environment.emplace_back("COLORTERM", depth.colorTerm);
    return environment;
}

std::optional<std::string> FindVim() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "vim";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// Ours, vim's and the ratio; then vim's with a ruler and that ratio.
void PrintRow(const char* what, double ours, std::optional<double> theirs, std::optional<double> ruled = {}) {
    if (theirs && *theirs > 0)
        std::printf("  %-34s %10.1f %10.1f %8.2f", what, ours, *theirs, ours / *theirs);
    else
        std::printf("  %-34s %10.1f %10s %8s", what, ours, "-", "-");
    if (ruled && *ruled > 0) std::printf(" %10.1f %8.2f", *ruled, ours / *ruled);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    int keys = 30;
    int idleSeconds = 5;
    std::filesystem::path program;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--keys") keys = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--idle-seconds") idleSeconds = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--program") program = argv[i + 1];
    }
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--dump") g_dump = true;
    const std::string source = SourceText();
    const auto vim = FindVim();

    // Home, then a few columns right: inside the instruction, before its
    // operands, so the rest of the line moves with each character.
    const Keys ideKeys{"\x1b[H\x1b[C\x1b[C", "\x1b[B\x1b[H\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C",
                       "\x1b[6~", ""};
    const Keys vimKeys{"gg0lli",
                       "\x1b"
                       "j0"
                       "10li",
                       "\x06", "\x1b"};

    std::printf("bytes on the wire: kestrel vs vim (syntax on), %d keys a measure\n", keys);
    std::printf("  %-34s %10s %10s %8s %10s %8s\n", "measure", "kestrel", "vim", "ratio", "vim ruler", "ratio");
    std::optional<Idle> ideIdle;
    std::optional<Idle> vimIdle;
    std::optional<double> ideLatency;
    for (const Depth& depth : kDepths) {
        e2e::IdeSession::Options options;
        options.workFiles = {{"wire.asm", source}};
        options.arguments = {"wire.asm"};
        options.environment = Environment(depth);
        options.installedProgram = program;
        options.palette = depth.palette;
        e2e::IdeSession ide(options);
        if (!ide.Started() || !ide.Term().WaitForText("wire.asm")) {
            std::fprintf(stderr, "kestrel did not start: %s\n%s\n", ide.StartError().c_str(),
                         ide.Started() ? ide.Term().ScreenText().c_str() : "");
            return 1;
        }
        const Figures ours = Measure(ide.Term(), ideKeys, keys);
        if (!ideIdle) ideIdle = MeasureIdle(ide.Term(), idleSeconds);
        if (!ideLatency) ideLatency = ours.latencyMs;
        ide.Quit();
        options.workFiles.clear();
        options.arguments.clear();
        const std::optional<double> assembly = BytesPerAssembly(options);

        // vim as it starts, and with a ruler (line and column, as the
        // editor window's frame shows them).
        std::optional<Figures> theirs;
        std::optional<Figures> ruled;
        for (const bool ruler : {false, true}) {
            if (!vim) break;
            harness::PtyOptions vimOptions;
            vimOptions.argv = {*vim, "-N", "-u", "NONE", "-i", "NONE", "-n", "--cmd", "syntax on", "-c", "set ft=nasm"};
            if (ruler) vimOptions.argv.insert(vimOptions.argv.end(), {"-c", "set ruler"});
            vimOptions.argv.push_back((ide.WorkDir() / "wire.asm").string());
            vimOptions.environment = Environment(depth);
            if (auto terminal = harness::PtyTerminal::Start(vimOptions)) {
                terminal->WaitForText("wire.asm");
                (ruler ? ruled : theirs) = Measure(*terminal, vimKeys, keys);
                if (!vimIdle) vimIdle = MeasureIdle(*terminal, idleSeconds);
                terminal->Send("\x1b:qa!\r");
                terminal->WaitForExit(2s);
            }
        }
        std::printf("%s (TERM=%s%s%s)\n", depth.name, depth.term, *depth.colorTerm ? " COLORTERM=" : "",
                    depth.colorTerm);
        const auto of = [](const std::optional<Figures>& figures, double Figures::*field) {
            return figures ? std::optional((*figures).*field) : std::nullopt;
        };
        PrintRow("bytes per character, tab line", ours.tabLine, of(theirs, &Figures::tabLine),
                 of(ruled, &Figures::tabLine));
        PrintRow("bytes per character, space line", ours.spaceLine, of(theirs, &Figures::spaceLine),
                 of(ruled, &Figures::spaceLine));
        PrintRow("bytes per page down", ours.pageDown, of(theirs, &Figures::pageDown), of(ruled, &Figures::pageDown));
        if (assembly)
            PrintRow("bytes per assemble round trip", *assembly, std::nullopt);
        else
            std::printf("  %-34s %10s\n", "bytes per assemble round trip", "-");
    }
    std::printf("at rest, over %d s\n", idleSeconds);
    PrintRow("wake-ups per second", ideIdle->wakeUpsPerSecond,
             vimIdle ? std::optional(vimIdle->wakeUpsPerSecond) : std::nullopt);
    PrintRow("CPU, per cent", ideIdle->cpuPercent, vimIdle ? std::optional(vimIdle->cpuPercent) : std::nullopt);
    std::printf("  %-34s %10.2f\n", "key to first byte, ms (median)", *ideLatency);
    return 0;
}
