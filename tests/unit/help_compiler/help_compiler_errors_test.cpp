/*
 * Checks that the help compiler reports each kind of fault in a source as "file:line: message"
 * text, in order, and writes no bytes once any fault is found. A parameterised suite compiles one
 * SourceFault at a time as a.txt against the fixture's small contexts header. Two plain tests use
 * CompileSources to show that diagnostics carry each file's own name and that open block state
 * ends with its file. Some cases pass HelpCompileOptions that demand contexts; those faults are
 * reported at lines of contexts.hpp.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "unit/help_compiler/help_compiler_fixture.hpp"

namespace kestrel::testing {
namespace {

// One faulty source paired with the full list of diagnostics its compile must yield; what is only
// the case's name in test output.
struct SourceFault {
    const char* what;
    std::string source;
    std::vector<std::string> expected; // every diagnostic, in order
    // The cases show the list naming contexts, by name or number, that must have a topic; with the
    // flag set, every context of the header and context 0 must have one too.
    HelpCompileOptions options = {};
};

// Gives googletest the case's short name instead of a byte dump of the whole struct, so a failing
// case is easy to find.
void PrintTo(const SourceFault& fault, std::ostream* os) { *os << fault.what; }

// Builds lines just past a size limit, such as 77 columns against the 76 that fit.
std::string Repeated(char c, std::size_t n) { return std::string(n, c); }

class HelpCompilerFault : public ::testing::TestWithParam<SourceFault> {};

// Comparing whole vectors checks both the wording and that no extra diagnostic appears; empty
// bytes show that a single fault stops all output.
TEST_P(HelpCompilerFault, IsReportedAtItsFileAndLineAndNothingIsWritten) {
    const HelpCompileResult result = CompileSource(GetParam().source, GetParam().options);
    EXPECT_EQ(DiagnosticTexts(result), GetParam().expected);
    EXPECT_TRUE(result.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HelpCompilerFault,
    ::testing::Values(
        SourceFault{"unknown_context_in_topic",
                    "::topic hcFirst hcNope\ntext\n",
                    {"a.txt:1: unknown help context hcNope (not in contexts.hpp)"}},
        SourceFault{"unknown_context_in_cross_reference",
                    "::topic hcFirst\n\nsee {this|hcNope} now\n",
                    {"a.txt:3: unknown help context hcNope (not in contexts.hpp)"}},
        SourceFault{"unknown_label",
                    "::topic hcFirst @one\nsee {one|@one} and {two|@two}\n",
                    {"a.txt:2: no topic is labelled @two"}},
        SourceFault{"bad_label",
                    "::topic @no/slash\ntext\n",
                    {"a.txt:1: bad label @no/slash: a label is @ and letters, digits, _, - or ."}},
        SourceFault{"duplicate_context",
                    "::topic hcFirst\none\n\n::topic hcSecond hcFirst\ntwo\n",
                    {"a.txt:4: hcFirst already names the topic at a.txt:1"}},
        SourceFault{"duplicate_label",
                    "::topic @x\none\n::topic @x\ntwo\n",
                    {"a.txt:3: @x already names the topic at a.txt:1"}},
        SourceFault{
            "number_of_a_named_context", "::topic 100\ntext\n", {"a.txt:1: context 100 has a name: write hcFirst"}},
        SourceFault{"number_out_of_range", "::topic 65536\ntext\n", {"a.txt:1: context number 65536 is out of range"}},
        SourceFault{"cross_reference_to_a_context_without_topic",
                    "::topic hcFirst\nsee {it|hcSecond}\n",
                    {"a.txt:2: no topic of this help file shows hcSecond"}},
        SourceFault{"text_before_topic",
                    "# fine\nstray\nmore stray\n::topic hcFirst\ntext\n",
                    {"a.txt:2: text before the first ::topic"}},
        SourceFault{"topic_without_names", "::topic\ntext\n", {"a.txt:1: ::topic names no help context"}},
        SourceFault{"topic_without_text", "::topic hcFirst\n\n# only a comment\n", {"a.txt:1: the topic has no text"}},
        SourceFault{
            "unknown_directive",
            "::topic hcFirst\n::flag O*\n",
            {"a.txt:2: unknown line ::flag: expected ::topic, ::flags or ::cpu", "a.txt:1: the topic has no text"}},
        SourceFault{"unclosed_fence",
                    "::topic hcFirst\ntext\n\n```\nfixed\n\nstill fixed\n",
                    {"a.txt:4: the ``` block opened here is not closed"}},
        SourceFault{"unknown_fence_kind",
                    "::topic hcFirst\n```asm\nmov ax, 1\n```\n",
                    {"a.txt:2: unknown kind of block ```asm: use ``` or ```nasm"}},
        SourceFault{"wide_fixed_line",
                    "::topic hcFirst\n```\n" + Repeated('x', 77) + "\n" + Repeated('y', 76) + "\n```\n",
                    {"a.txt:3: the line is 77 columns wide; at most 76 fit"}},
        SourceFault{"wide_after_tab_expansion",
                    "::topic hcFirst\n```\n" + Repeated('x', 70) + "\tzzzzz\n```\n",
                    {"a.txt:3: the line is 77 columns wide; at most 76 fit"}},
        SourceFault{"wide_example",
                    "::topic hcFirst\n```nasm\n; " + Repeated('-', 75) + "\n```\n",
                    {"a.txt:3: the line is 77 columns wide; at most 76 fit"}},
        SourceFault{"wide_heading",
                    "::topic hcFirst\n= " + Repeated('H', 77) + "\n",
                    {"a.txt:2: the line is 77 columns wide; at most 76 fit"}},
        SourceFault{"character_outside_code_page_437",
                    "::topic hcFirst\nan em\xE2\x80\x94"
                    "dash\n",
                    {"a.txt:2: character U+2014 in column 6 is not in code page 437"}},
        SourceFault{"control_character",
                    "::topic hcFirst\nbell\x07\n",
                    {"a.txt:2: control character U+0007 in column 5 is not in code page 437"}},
        SourceFault{"glyph_of_the_line_end_byte",
                    "::topic hcFirst\nnote \xE2\x99\xAA\n",
                    {"a.txt:2: character U+266A in column 6 cannot be shown: its byte ends a line of help"}},
        SourceFault{"bytes_that_are_not_utf8",
                    "::topic hcFirst\nLatin-1 caf\xE9\n",
                    {"a.txt:2: bytes that are not UTF-8 in column 12"}},
        SourceFault{"cross_reference_not_closed",
                    "::topic hcFirst\nsee {the rest\nof it|hcFirst}\n",
                    {"a.txt:2: the cross reference in column 5 does not end on its line (write {{ for a {)"}},
        SourceFault{"cross_reference_without_name",
                    "::topic hcFirst\nsee {this}\n",
                    {"a.txt:2: the cross reference in column 5 names no topic: write {text|name}"}},
        SourceFault{"cross_reference_without_text",
                    "::topic hcFirst\nsee {|hcFirst}\n",
                    {"a.txt:2: the cross reference in column 5 needs both a text and a name: {text|name}"}},
        SourceFault{
            "bad_flag",
            "::topic hcFirst\n::flags O* X*\n",
            {"a.txt:2: ::flags cannot read \"X*\": write a flag's letter (O D I T S Z A P C) and its mark (* ? 0 "
             "1 r)"}},
        SourceFault{
            "bad_flag_mark",
            "::topic hcFirst\n::flags C+\n",
            {"a.txt:2: ::flags cannot read \"C+\": write a flag's letter (O D I T S Z A P C) and its mark (* ? 0 "
             "1 r)"}},
        SourceFault{"flag_twice", "::topic hcFirst\n::flags C1 C0\n", {"a.txt:2: ::flags names flag C twice"}},
        SourceFault{"unknown_processor",
                    "::topic hcFirst\n::cpu 8088\n",
                    {"a.txt:2: ::cpu 8088: expected one of 8086, 80186, 80286, 80386, 80486, 8087, 80287, 80387"}},
        SourceFault{"cross_reference_text_too_long",
                    "::topic hcFirst\n{" + Repeated('r', 256) + "|hcFirst}\n",
                    {"a.txt:2: a cross reference's text is 256 bytes long; at most 255 fit"}},
        SourceFault{"paragraph_too_long",
                    "::topic hcFirst\n= T\n\n" + Repeated('p', 32767) + "\n",
                    {"a.txt:4: the paragraph is 32768 bytes long; at most 32767 fit",
                     "a.txt:1: the topic's text is 32771 bytes long; at most 32767 fit"}},
        SourceFault{"topic_too_long",
                    "::topic hcFirst\n" + Repeated('a', 16000) + "\n\n" + Repeated('b', 16000) + "\n\n" +
                        Repeated('c', 1000) + "\n",
                    {"a.txt:1: the topic's text is 33005 bytes long; at most 32767 fit"}},
        SourceFault{"missing_required_context",
                    "::topic hcFirst\ntext\n",
                    {"contexts.hpp:6: no topic shows hcIndex"},
                    HelpCompileOptions{{"hcIndex"}, false}},
        SourceFault{"missing_required_number",
                    "::topic hcFirst\ntext\n",
                    {"contexts.hpp:3: no topic shows context 7"},
                    HelpCompileOptions{{"7"}, false}},
        SourceFault{"required_name_unknown",
                    "::topic hcFirst\ntext\n",
                    {"contexts.hpp:3: --require hcNope: unknown help context hcNope (not in contexts.hpp)"},
                    HelpCompileOptions{{"hcNope"}, false}},
        SourceFault{"missing_context_of_all",
                    "::topic 0 hcFirst hcSecond hcHigh\ntext\n",
                    {"contexts.hpp:6: no topic shows hcIndex"},
                    HelpCompileOptions{{}, true}},
        SourceFault{"missing_desktop_context",
                    "::topic hcFirst hcSecond hcIndex hcHigh\ntext\n",
                    {"contexts.hpp:3: no topic shows context 0"},
                    HelpCompileOptions{{}, true}}));

TEST(HelpCompilerFaults, ReportEveryFileByItsOwnName) {
    const HelpCompileResult result =
        CompileSources({{"one.txt", "::topic hcFirst\ntext\n"}, {"two.txt", "\nstray\n::topic hcFirst\nagain\n"}});
    EXPECT_EQ(DiagnosticTexts(result),
              (std::vector<std::string>{"two.txt:2: text before the first ::topic",
                                        "two.txt:3: hcFirst already names the topic at one.txt:1"}));
}

// Only one.txt's open block is reported. If fence state ran on into two.txt, its first ``` would
// close that block and its second would be left open, which would give a different diagnostic.
TEST(HelpCompilerFaults, AFixedBlockDoesNotRunIntoTheNextFile) {
    const HelpCompileResult result =
        CompileSources({{"one.txt", "::topic hcFirst\n```\nopen\n"}, {"two.txt", "::topic hcSecond\n```\n```\n"}});
    EXPECT_EQ(DiagnosticTexts(result),
              (std::vector<std::string>{"one.txt:2: the ``` block opened here is not closed"}));
}

} // namespace
} // namespace kestrel::testing
