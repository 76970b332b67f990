#pragma once
// The program's command line: kestrel [options] [+N] [FILE...]. Reading it
// touches nothing, so that help, the version and a wrong command line are
// answered before the terminal, the settings or the resources are used.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// A file to open in a source window at start.
struct StartupFile {
    std::string path; // as given; made absolute when it is opened
    int line = 0;     // the caret's line, 1-based; 0 leaves the caret at the top
    bool operator==(const StartupFile&) const = default;
};

struct CommandLine {
    enum class Action { Start, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Start;
    bool showBanner = true;
    // In the order given: the last one ends up in front.
    std::vector<StartupFile> files;
    // Why the command line was refused (Refuse only), without the usage.
    std::string error;
};

// The arguments after the program's name. The first of -h/--help, --version
// or a wrong argument decides; "--" makes every later argument a file.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage, with the environment variables the program reads.
std::string UsageText();
// The product's name and version, one line.
std::string VersionText();

// Answers a command line that does not start the program: help and the
// version on out, a refusal with the usage on err. Answers the exit status.
int AnswerWithoutStarting(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

} // namespace kestrel
