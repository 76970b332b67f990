/*
 * Turns the program's arguments into a CommandLine without touching the terminal or the settings,
 * and answers help, the version and refusals itself. ParseCommandLine walks the arguments once,
 * gathering files with any pending +N line. It stops at the first help, version or wrong argument,
 * which Refused and Answer turn into a fresh CommandLine. AnswerWithoutStarting writes the
 * matching text and chooses the exit status; for Start it writes nothing and returns 0, and the
 * caller goes on.
 */
#include "shell/command_line.hpp"

#include <charconv>
#include <limits>
#include <optional>

#include "shell/version.hpp"

namespace kestrel {
namespace {

// The prefix of a refusal message on err, as in "kestrel: unknown option '-x'".
constexpr std::string_view kProgramName = "kestrel";

// Written to out for --help, and to err after every refusal.
constexpr std::string_view kUsage = R"(Usage: kestrel [OPTION]... [+N] [FILE]...
The KESTREL integrated development environment for NASM, in this terminal.
Each FILE opens in a source window, the last one in front; a FILE that does
not exist yet is created when it is first saved.

  +N           put the caret on line N of the FILE that follows
  --no-banner  start without the banner or the logo
  -h, --help   show this help and exit
  --version    show the name and version and exit
  --           end of the options: every argument after it is a FILE

Environment:
  KESTREL_HOME     the program directory, which holds KESTREL.INI and the
                   files the program writes (default: the directory of the
                   executable; for an installed program
                   ${XDG_CONFIG_HOME:-~/.config}/kestrel)
  KESTREL_PRINTER  a file or device that File > Print writes to instead of
                   giving the text to lpr
  NO_COLOR         when not empty, the IDE draws in shades of grey
  COLORTERM        "truecolor" or "24bit": colours are sent as exact 24-bit
                   values, in the IDE and in the DOS machine
  SHELL            the shell that File > DOS shell starts (default: /bin/sh)
)";

// A fresh CommandLine, so files and showBanner gathered before the refusal are dropped and the
// caller sees only the error.
CommandLine Refused(std::string error) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.error = std::move(error);
    return refused;
}

CommandLine Answer(CommandLine::Action action) {
    CommandLine answer;
    answer.action = action;
    return answer;
}

std::string Quoted(std::string_view argument) { return "'" + std::string(argument) + "'"; }

// The N of "+N": digits only, from 1 up; a number too large for an int
// stands for the last line all the same.
std::optional<int> LineNumberOf(std::string_view argument) {
    // The argument starts with '+', which is skipped: "+12" leaves "12", and a lone "+" leaves
    // nothing and is refused.
    const std::string_view digits = argument.substr(1);
    // Checking the digits first rejects "+-3" and "+3x", which from_chars would read as negative
    // or accept in part.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int line = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
    // "+99999999999" overflows int and becomes INT_MAX, which stands for the last line.
    if (error == std::errc::result_out_of_range) return std::numeric_limits<int>::max();
    // With no sign possible, only zero gets here below 1, so "+0" and "+000" are refused.
    if (line < 1) return std::nullopt;
    return line;
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine commandLine;
    // The "+N" waiting for its FILE, and its line.
    std::string_view pendingArgument;
    int pendingLine = 0;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // Checked before "--", so an empty argument is refused even after it.
        if (argument.empty()) return Refused("an empty argument is no FILE");
        // After "--", even "-x" or "+3" is a file; before it, anything not starting with '-' or
        // '+' is one.
        if (optionsEnded || (argument.front() != '-' && argument.front() != '+')) {
            commandLine.files.push_back({std::string(argument), pendingLine});
            // Clearing pendingArgument marks the +N as used, and resetting pendingLine sends the
            // next file to the top.
            pendingArgument = {};
            pendingLine = 0;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            // The first help or version argument wins over everything after it, even wrong
            // arguments: "--help --bogus" shows the help.
            return Answer(CommandLine::Action::ShowHelp);
        } else if (argument == "--version") {
            return Answer(CommandLine::Action::ShowVersion);
        } else if (argument == "--no-banner") {
            // Accepted anywhere before "--", and more than once.
            commandLine.showBanner = false;
        } else if (argument == "-") {
            // A lone "-" is refused here rather than taken as a file name.
            return Refused("standard input cannot be edited (./- names a file called -)");
        } else if (argument.front() == '+') {
            // A second +N before any FILE is refused, as in "+3 +4 a.asm".
            if (!pendingArgument.empty()) return Refused(Quoted(pendingArgument) + " is not followed by a FILE");
            const std::optional<int> line = LineNumberOf(argument);
            if (!line) return Refused("bad line number " + Quoted(argument) + " (lines count from +1)");
            pendingArgument = argument;
            pendingLine = *line;
        } else {
            // Any other argument starting with '-', such as "-x" or "--nobanner", since every '+'
            // argument was handled above.
            return Refused("unknown option " + Quoted(argument));
        }
    }
    // A +N as the last argument has no FILE to apply to.
    if (!pendingArgument.empty()) return Refused(Quoted(pendingArgument) + " is not followed by a FILE");
    return commandLine;
}

std::string UsageText() { return std::string(kUsage); }

// One line, ended here by a newline.
std::string VersionText() { return std::string(kVersionLine) + "\n"; }

int AnswerWithoutStarting(const CommandLine& commandLine, std::FILE* out, std::FILE* err) {
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp: std::fputs(UsageText().c_str(), out); break;
    case CommandLine::Action::ShowVersion: std::fputs(VersionText().c_str(), out); break;
    case CommandLine::Action::Refuse: {
        // The refusal names the program, gives the reason and repeats the usage, all on err.
        const std::string text = std::string(kProgramName) + ": " + commandLine.error + "\n" + UsageText();
        std::fputs(text.c_str(), err);
        // Status 2 for a wrong command line; this path returns without the flush check below.
        return 2;
    }
    // Start has nothing to answer; the caller goes on to start the program.
    case CommandLine::Action::Start: return 0;
    }
    // Help that could not be written (a full disk, a closed pipe) is a failure.
    return std::fflush(out) == 0 && std::ferror(out) == 0 ? 0 : 1;
}

} // namespace kestrel
