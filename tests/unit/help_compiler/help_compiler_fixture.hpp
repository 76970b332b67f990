/*
 * Every helper compiles against the same parsed header, so hcFirst resolves to 100 and faults in
 * required contexts point at lines of contexts.hpp.
 */
#pragma once
// A small contexts header and a one-call compile of help sources, for the
// help compiler's tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_compiler/help_compiler.hpp"

namespace kestrel::testing {

// Passed to the parser as the header's name, so it is the file part of header diagnostics such as
// "contexts.hpp:6".
inline constexpr const char* kTestHeaderPath = "contexts.hpp";

// Line 3 opens the enum; hcFirst is on line 4, hcIndex on line 6.
inline constexpr const char* kTestHeader = "#pragma once\n"
                                           "\n"
                                           "enum : uint16_t {\n"
                                           "    hcFirst = 100,\n"
                                           "    hcSecond = 200, // with a comment\n"
                                           "    hcIndex = 1640,\n"
                                           "    hcHigh = 10000,\n"
                                           "};\n";

// A header that fails to parse fails the calling test, yet an empty header is still returned so
// the test can run on.
inline HelpContextHeader TestHeader() {
    HelpDiagnostics diagnostics;
    auto header = ParseHelpContextHeader(kTestHeaderPath, kTestHeader, diagnostics);
    EXPECT_TRUE(header.has_value());
    return header.value_or(HelpContextHeader{});
}

inline HelpCompileResult CompileSources(const std::vector<HelpSourceText>& sources,
                                        const HelpCompileOptions& options = {}) {
    return CompileHelp(TestHeader(), sources, options);
}

inline HelpCompileResult CompileSource(const std::string& text, const HelpCompileOptions& options = {}) {
    // A lone source is always named a.txt, which is the prefix seen in the expected diagnostics.
    return CompileSources({{"a.txt", text}}, options);
}

inline std::vector<std::string> DiagnosticTexts(const HelpCompileResult& result) {
    std::vector<std::string> texts;
    for (const HelpDiagnostic& diagnostic : result.diagnostics) texts.push_back(diagnostic.Text());
    return texts;
}

} // namespace kestrel::testing
