/*
 * Tests the parser of the help-context header. The shared test header must yield four contexts,
 * each with its name, value and one-based source line, and must support lookup by name and by
 * value. The program's real header must parse to known values. Each kind of malformed header must
 * be refused with exactly one diagnostic, whose text names the file and the line at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_compiler/help_context_header.hpp"
#include "sys/whole_file.hpp"
#include "unit/help_compiler/help_compiler_fixture.hpp"

namespace kestrel::testing {
namespace {

TEST(HelpContextHeader, ReadsEveryContextWithItsLine) {
    const HelpContextHeader header = TestHeader();
    EXPECT_EQ(header.enumLine, 3);
    ASSERT_EQ(header.contexts.size(), 4u);
    EXPECT_EQ(header.contexts[1].name, "hcSecond");
    EXPECT_EQ(header.contexts[1].value, 200);
    EXPECT_EQ(header.contexts[1].line, 5);
    EXPECT_EQ(header.Find("hcIndex")->value, 1640);
    EXPECT_EQ(header.FindValue(10000)->name, "hcHigh");
    EXPECT_EQ(header.Find("hcNope"), nullptr);
}

TEST(HelpContextHeader, ReadsTheProgramsOwnHeader) {
    HelpDiagnostics diagnostics;
    // The real header is read from the source tree, so this test follows any renumbering of
    // hcIntegerOpcodes or hcSourceWindow there.
    const std::string path = std::string(KESTREL_SOURCE_DIR) + "/src/core/help_contexts.hpp";
    const FileReadResult file = ReadWholeFile(path);
    ASSERT_EQ(file.status, FileReadStatus::Read);
    const auto header = ParseHelpContextHeader(path, file.bytes, diagnostics);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->Find("hcIntegerOpcodes")->value, 1640);
    EXPECT_EQ(header->Find("hcSourceWindow")->value, 3700);
}

struct HeaderFault {
    const char* what;
    std::string text;
    std::string expected;
};

// gtest calls this to print a parameter, so a failing case is named by its short what tag instead
// of a dump of its strings.
void PrintTo(const HeaderFault& fault, std::ostream* os) { *os << fault.what; }

class HelpContextHeaderFault : public ::testing::TestWithParam<HeaderFault> {};

TEST_P(HelpContextHeaderFault, IsReportedAtItsLine) {
    HelpDiagnostics diagnostics;
    EXPECT_FALSE(ParseHelpContextHeader("h.hpp", GetParam().text, diagnostics).has_value());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].Text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HelpContextHeaderFault,
    ::testing::Values(
        HeaderFault{"no_enum", "int x;\n", "h.hpp:0: no help contexts: expected an enum of \"hcName = number,\""},
        HeaderFault{"empty_enum", "enum {\n};\n",
                    "h.hpp:1: no help contexts: expected an enum of \"hcName = number,\""},
        HeaderFault{"no_number", "enum {\n  hcA = 1,\n  hcB,\n};\n",
                    "h.hpp:3: expected a help context as \"hcName = number,\""},
        HeaderFault{"too_big", "enum {\n  hcA = 65536,\n};\n",
                    "h.hpp:2: expected a help context as \"hcName = number,\""},
        HeaderFault{"twice", "enum {\n  hcA = 1,\n  hcA = 2,\n};\n", "h.hpp:3: help context hcA is defined twice"}));

} // namespace
} // namespace kestrel::testing
