#pragma once
// The help compiler: help sources in, the bytes of one help file out, or the
// list of what is wrong with the sources. The same sources always give the
// same bytes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "help_context_header.hpp"
#include "help_diagnostic.hpp"
#include "help_file_writer.hpp"

namespace kestrel {

struct HelpSourceText {
    std::string path; // as diagnostics name it
    std::string text; // UTF-8
};

struct HelpCompileOptions {
    std::vector<std::string> required; // context names (or numbers) that must have a topic
    bool requireAllContexts = false;   // every context of the header, and context 0
};

struct HelpCompileResult {
    std::vector<HelpTopicRecord> topics;    // in the order of the sources
    std::map<std::string, uint16_t> labels; // every label's number
    std::vector<uint8_t> bytes;             // the help file; empty when there are diagnostics
    HelpDiagnostics diagnostics;

    bool Ok() const { return diagnostics.empty(); }
};

// Compiles the sources, in the order given, into one help file.
HelpCompileResult CompileHelp(const HelpContextHeader& header, const std::vector<HelpSourceText>& sources,
                              const HelpCompileOptions& options);

} // namespace kestrel
