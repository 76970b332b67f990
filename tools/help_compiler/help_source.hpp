#pragma once
// A help source read into topics and blocks, before any name is resolved:
// what the source says, line by line, in the PC character set. The format is
// described for writers in docs/help-sources.md.

#include <string>
#include <string_view>
#include <vector>

#include "help_diagnostic.hpp"

namespace kestrel {

enum class HelpBlockKind {
    Heading, // "= Title"
    Text,    // lines joined with spaces, wrapped
    List,    // "- " items, each wrapped on its own
    Fixed,   // ``` ... ```, shown as written
    Example, // ```nasm ... ```, shown as written and assembled by the tests
    Flags,   // ::flags
    Cpu,     // ::cpu
};

struct HelpSourceLine {
    int line = 0;
    std::string text; // code page 437; trimmed except in fixed blocks and examples
};

struct HelpBlock {
    HelpBlockKind kind = HelpBlockKind::Text;
    int line = 0;
    // One paragraph each: a list's items, or the block's only paragraph. A
    // heading, ::flags and ::cpu hold one line: the text after the marker.
    std::vector<std::vector<HelpSourceLine>> parts;
};

struct HelpSourceTopic {
    std::string file;
    int line = 0;
    std::vector<std::string> names; // as written: hcName, @label or a number
    std::vector<HelpBlock> blocks;
};

// Appends the topics of one source file; the problems it finds go to
// diagnostics, and the rest of the file is still read.
void ParseHelpSource(const std::string& file, std::string_view text, std::vector<HelpSourceTopic>& topics,
                     HelpDiagnostics& diagnostics);

} // namespace kestrel
