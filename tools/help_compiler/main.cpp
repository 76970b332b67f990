// kestrel-hc: compiles help sources into a help file.
//
//     kestrel-hc --contexts src/core/help_contexts.hpp [--require NAME]...
//                [--require-all-contexts] -o OUT.HLP SOURCE...
//
// The source format is described in docs/help-sources.md. Every problem is
// reported as "file:line: message" and the exit code is then 1; the output
// file is written only when the sources are clean, and never half.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help_compiler.hpp"
#include "sys/safe_file_write.hpp"
#include "sys/whole_file.hpp"

namespace {

using namespace kestrel;

// Prefixes the tool's own messages, apart from the file:line diagnostics.
constexpr std::string_view kProgram = "kestrel-hc";

struct Arguments {
    std::string contexts;
    std::string output;
    std::vector<std::string> sources;
    HelpCompileOptions options;
};

void Usage() {
    std::cerr << "usage: " << kProgram
              << " --contexts HELP_CONTEXTS.HPP [--require NAME]... [--require-all-contexts] -o OUTPUT.HLP"
                 " SOURCE...\n";
}

// Options and sources may come in any order, and a repeated --contexts or -o keeps the last. An
// option missing its value falls through to the unknown-option case, so a trailing "-o" fails.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--contexts" && hasValue)
            args.contexts = argv[++i];
        else if (arg == "-o" && hasValue)
            args.output = argv[++i];
        else if (arg == "--require" && hasValue)
            args.options.required.emplace_back(argv[++i]);
        else if (arg == "--require-all-contexts")
            args.options.requireAllContexts = true;
        else if (arg.starts_with('-'))
            return std::nullopt;
        else
            args.sources.emplace_back(arg);
    }
    // The header, the output and at least one source are all required.
    if (args.contexts.empty() || args.output.empty() || args.sources.empty()) return std::nullopt;
    return args;
}

// Reports its own failure, so callers only need to stop.
std::optional<std::string> ReadText(const std::string& path) {
    FileReadResult read = ReadWholeFile(path);
    if (read.status == FileReadStatus::Read) return std::move(read.bytes);
    std::cerr << kProgram << ": cannot read " << path << '\n';
    return std::nullopt;
}

int Run(const Arguments& args) {
    const auto headerText = ReadText(args.contexts);
    if (!headerText) return 1;
    HelpDiagnostics diagnostics;
    const auto header = ParseHelpContextHeader(args.contexts, *headerText, diagnostics);
    // Printed before the header is checked, so its problems show whether or not it could be used.
    for (const HelpDiagnostic& diagnostic : diagnostics) std::cerr << diagnostic.Text() << '\n';
    if (!header) return 1;

    std::vector<HelpSourceText> sources;
    bool readable = true;
    // Every source is tried before stopping, so each unreadable file is named in one run.
    for (const std::string& path : args.sources) {
        auto text = ReadText(path);
        readable = readable && text.has_value();
        if (text) sources.push_back({path, std::move(*text)});
    }
    if (!readable) return 1;

    const HelpCompileResult result = CompileHelp(*header, sources, args.options);
    for (const HelpDiagnostic& diagnostic : result.diagnostics) std::cerr << diagnostic.Text() << '\n';
    // Nothing is written unless the whole compile is free of problems.
    if (!result.Ok()) return 1;

    // A view of the bytes as chars for the writer, without a copy.
    const std::string_view bytes(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
    if (WriteFileSafely(args.output, bytes) != SafeWriteResult::Written) {
        std::cerr << kProgram << ": cannot write " << args.output << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = ParseArguments(argc, argv);
    if (!args) {
        Usage();
        return 1;
    }
    return Run(*args);
}
