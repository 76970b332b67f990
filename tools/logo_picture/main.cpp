// kestrel-logo: draws the start-up logo picture from its description.
//
//     kestrel-logo -o KESTREL.SPF DESCRIPTION
//
// The description's format is in docs/logo-source.md. Every problem is
// reported as "file:line: message" and the exit code is then 1; the picture
// is written only from a clean description, and never half.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "logo_compiler.hpp"
#include "sys/safe_file_write.hpp"
#include "sys/whole_file.hpp"

namespace {

using namespace kestrel;

constexpr std::string_view kProgram = "kestrel-logo";

struct Arguments {
    std::string output;
    std::string description;
};

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            args.output = argv[++i];
        else if (arg.starts_with('-') || !args.description.empty())
            return std::nullopt;
        else
            args.description = arg;
    }
    if (args.output.empty() || args.description.empty()) return std::nullopt;
    return args;
}

int Run(const Arguments& args) {
    const FileReadResult read = ReadWholeFile(args.description);
    if (read.status != FileReadStatus::Read) {
        std::cerr << kProgram << ": cannot read " << args.description << '\n';
        return 1;
    }
    const LogoCompileResult result = CompileLogo(args.description, read.bytes);
    for (const LogoDiagnostic& diagnostic : result.diagnostics) std::cerr << diagnostic.Text() << '\n';
    if (!result.Ok()) return 1;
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
        std::cerr << "usage: " << kProgram << " -o OUTPUT.SPF DESCRIPTION\n";
        return 1;
    }
    return Run(*args);
}
