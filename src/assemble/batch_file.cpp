#include "assemble/batch_file.hpp"

#include "assemble/output_format.hpp"
#include "assemble/output_path.hpp"
#include "assemble/shell_quote.hpp"
#include "sys/paths.hpp"
#include "sys/safe_file_write.hpp"
#include "util/file_exists.hpp"

namespace kestrel {

namespace {

constexpr char kIncludeSeparator = ';';
// NASMENV's option separator, announced by the value's first character.
constexpr char kOptionSeparator = ';';

// The switches as NASMENV options: blanks become the option separator.
std::string AsOptions(std::string switches) {
    for (char& c : switches) {
        if (c == ' ') c = kOptionSeparator;
    }
    return switches;
}

// A source name that begins with "-" would be taken for an option.
std::string AsOperand(const std::string& path) { return !path.empty() && path.front() == '-' ? "./" + path : path; }

std::string IncludeOptions(std::string_view includeDir) {
    std::string options(1, kOptionSeparator);
    for (const std::string& piece : IncludePieces(includeDir)) {
        options += "-i";
        options += piece;
        options += kOptionSeparator;
    }
    return options;
}

// The source's own directory as the last include path, so that a file
// included from beside the source is found wherever the assembly starts
// (the assembler searches only the current directory and its -i paths).
// It goes on the command line, which the assembler reads after NASMENV, so
// that a directory holding NASMENV's separator stays one name. A source
// named without a directory lies in the current directory, searched anyway.
std::string SourceDirectoryOption(const std::string& sourcePath) {
    const std::string directory{DirectoryPart(sourcePath)};
    return directory.empty() ? std::string{} : " -i " + ShellQuoted(AsOperand(directory));
}

} // namespace

std::vector<std::string> IncludePieces(std::string_view includeDir) {
    std::vector<std::string> pieces;
    while (!includeDir.empty()) {
        const auto separator = includeDir.find(kIncludeSeparator);
        if (separator == std::string_view::npos) {
            pieces.emplace_back(includeDir);
            break;
        }
        pieces.emplace_back(includeDir.substr(0, separator));
        includeDir.remove_prefix(separator + 1);
    }
    return pieces;
}

std::string WarningSwitches(std::uint16_t warnings) {
    std::string switches = (warnings & 1) != 0 ? "-w+macro-params" : "-w-macro-params";
    switches += (warnings & 2) != 0 ? " -w+orphan-labels" : " -w-orphan-labels";
    return switches;
}

std::string BatchFileText(const BatchFileInput& input) {
    const OutputFormat format = OutputFormatFor(input.settings.outputFormat);
    const std::string switches =
        " " + std::string{format.formatSwitch} + " " + WarningSwitches(input.settings.warnings);
    const std::string output = OutputPath(input.sourcePath, input.settings.outputDir, format.extension);

    std::string text = "#!/bin/sh\n";
    text += "# KESTREL 1.1 Assembly Batch File\n";
    text += "NASMENV=" + ShellQuoted(IncludeOptions(input.settings.includeDir)) + "\n";
    text += "export NASMENV=\"$NASMENV\"" + ShellQuoted(AsOptions(switches)) + "\n";
    // A bare name, quoted or not, is still looked up in PATH.
    const std::string listing = input.listingPath.empty() ? std::string{} : " -l " + ShellQuoted(input.listingPath);
    text += ShellQuoted(input.assembler) + " -o " + ShellQuoted(output) + listing +
            SourceDirectoryOption(input.sourcePath) + " -s " + ShellQuoted(AsOperand(input.sourcePath)) + " >" +
            ShellQuoted(input.programDir + std::string{kLogFileName}) + " 2>&1\n";
    return text;
}

std::string AssemblerFor(const std::string& programDir) {
    const std::string own = programDir + std::string{kAssemblerFileName};
    return FileExists(own) ? own : std::string{kAssemblerFileName};
}

bool WriteBatchFile(const std::string& path, std::string_view text) {
    // NASM.BAT is the program's own name: a link there is replaced, never
    // followed, so that nothing but this script is ever run or overwritten.
    return WriteFileSafely(path, text, {LinkHandling::ReplaceTheName, {}}) == SafeWriteResult::Written;
}

} // namespace kestrel
