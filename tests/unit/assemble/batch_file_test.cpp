#include "assemble/batch_file.hpp"
#include "assemble/output_format.hpp"
#include "assemble/shell_quote.hpp"

#include "unit/sys/printable_text.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kestrel {
namespace {

// getline drops each "\n", and the script's final newline adds no empty line, so a whole script
// gives exactly 5 lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

BatchFileInput Input(std::string source, std::uint16_t format, std::uint16_t warnings, std::string outputDir,
                     std::string includeDir) {
    BatchFileInput input;
    // Ends in "/", so the log path becomes "/opt/kestrel/NASM.LOG".
    input.programDir = "/opt/kestrel/";
    input.assembler = "/opt/kestrel/nasm";
    input.sourcePath = std::move(source);
    input.settings.outputFormat = format;
    input.settings.warnings = warnings;
    input.settings.outputDir = std::move(outputDir);
    input.settings.includeDir = std::move(includeDir);
    return input;
}

TEST(BatchFileTest, TheWorkedExampleHasFiveLinesWithTheirRoles) {
    // Traced: "/inc/;/mac/" gives the pieces "/inc/" and "/mac/", so NASMENV=';-i/inc/;-i/mac/;'.
    // Warnings 3 turns on both switches, and format 0 gives bin and .COM. With no output
    // directory, HELLO.COM lands beside the source, and the upper-case stem is kept.
    const auto text = BatchFileText(Input("/work/HELLO.ASM", 0, 3, "", "/inc/;/mac/"));
    EXPECT_EQ(text, "#!/bin/sh\n"
                    "# KESTREL 1.1 Assembly Batch File\n"
                    "NASMENV=';-i/inc/;-i/mac/;'\n"
                    "export NASMENV=\"$NASMENV\"';-f;bin;-w+macro-params;-w+orphan-labels'\n"
                    "'/opt/kestrel/nasm' -o '/work/HELLO.COM' -i '/work/' "
                    "-s '/work/HELLO.ASM' >'/opt/kestrel/NASM.LOG' 2>&1\n");
}

struct ScriptCase {
    const char* name;
    const char* source;
    std::uint16_t format;
    std::uint16_t warnings;
    const char* outputDir;
    const char* includeDir;
    const char* line3;
    const char* line4;
    const char* line5;

    // gtest prints the case name in failure messages instead of the raw field bytes.
    friend void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }
};

class BatchFileLinesTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BatchFileLinesTest, WritesTheExpectedLines) {
    const auto& c = GetParam();
    const auto lines = Lines(BatchFileText(Input(c.source, c.format, c.warnings, c.outputDir, c.includeDir)));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "#!/bin/sh");
    EXPECT_EQ(lines[1], "# KESTREL 1.1 Assembly Batch File");
    EXPECT_EQ(lines[2], c.line3);
    EXPECT_EQ(lines[3], c.line4);
    EXPECT_EQ(lines[4], c.line5);
}

constexpr const char* kAllWarningsOn = "export NASMENV=\"$NASMENV\"';-f;bin;-w+macro-params;-w+orphan-labels'";
// An empty INCLUDE_DIR still yields the opening and closing ";".
constexpr const char* kEmptyIncludes = "NASMENV=';'";
constexpr const char* kHelloCom =
    "'/opt/kestrel/nasm' -o '/src/hello.COM' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1";

// Include pieces each become "-i" plus the piece, so "A;;B" gives ";-iA;-i;-iB;". A quote in a
// piece becomes '\'' inside the single-quoted value. An output directory gets its "/" added when
// missing. A source with no directory gets no -i at all, and a bare name starting with "-" gets
// "./" after -s but not after -o. Formats 1 to 5 map to SYS, obj, win32, coff and obj, while 6 and
// 65535 fall back to bin and .COM.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BatchFileLinesTest,
    ::testing::Values(
        // INCLUDE_DIR cut at ";": empty pieces between separators count, a final one does not.
        ScriptCase{"NoIncludes", "/src/hello.asm", 0, 3, "", "", kEmptyIncludes, kAllWarningsOn, kHelloCom},
        ScriptCase{"OneInclude", "/src/hello.asm", 0, 3, "", "/inc", "NASMENV=';-i/inc;'", kAllWarningsOn, kHelloCom},
        ScriptCase{"EmptyPieceInside", "/src/hello.asm", 0, 3, "", "A;;B", "NASMENV=';-iA;-i;-iB;'", kAllWarningsOn,
                   kHelloCom},
        ScriptCase{"FinalSeparator", "/src/hello.asm", 0, 3, "", "A;", "NASMENV=';-iA;'", kAllWarningsOn, kHelloCom},
        ScriptCase{"OnlyASeparator", "/src/hello.asm", 0, 3, "", ";", "NASMENV=';-i;'", kAllWarningsOn, kHelloCom},
        ScriptCase{"BlanksKept", "/src/hello.asm", 0, 3, "", " /my inc/ ;/b", "NASMENV=';-i /my inc/ ;-i/b;'",
                   kAllWarningsOn, kHelloCom},
        ScriptCase{"QuoteInInclude", "/src/hello.asm", 0, 3, "", "/it's", "NASMENV=';-i/it'\\''s;'", kAllWarningsOn,
                   kHelloCom},
        // Output directory: with or without a final "/".
        ScriptCase{
            "OutputDir", "/src/hello.asm", 0, 3, "/out", "", kEmptyIncludes, kAllWarningsOn,
            "'/opt/kestrel/nasm' -o '/out/hello.COM' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{
            "OutputDirWithSlash", "/src/hello.asm", 0, 3, "/out/", "", kEmptyIncludes, kAllWarningsOn,
            "'/opt/kestrel/nasm' -o '/out/hello.COM' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{"RelativeSourceNoDirectory", "hello.asm", 0, 3, "", "", kEmptyIncludes, kAllWarningsOn,
                   "'/opt/kestrel/nasm' -o 'hello.COM' -s 'hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{"SourceLikeAnOption", "-x.asm", 0, 3, "", "", kEmptyIncludes, kAllWarningsOn,
                   "'/opt/kestrel/nasm' -o '-x.COM' -s './-x.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{
            "CaseKeptNoExtension", "/src/MyProg", 0, 3, "", "", kEmptyIncludes, kAllWarningsOn,
            "'/opt/kestrel/nasm' -o '/src/MyProg.COM' -i '/src/' -s '/src/MyProg' >'/opt/kestrel/NASM.LOG' 2>&1"},
        // Formats.
        ScriptCase{
            "Sys", "/src/hello.asm", 1, 3, "", "", kEmptyIncludes, kAllWarningsOn,
            "'/opt/kestrel/nasm' -o '/src/hello.SYS' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{
            "DosObject", "/src/hello.asm", 2, 3, "", "", kEmptyIncludes,
            "export NASMENV=\"$NASMENV\"';-f;obj;-w+macro-params;-w+orphan-labels'",
            "'/opt/kestrel/nasm' -o '/src/hello.OBJ' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{
            "Win32", "/src/hello.asm", 3, 3, "", "", kEmptyIncludes,
            "export NASMENV=\"$NASMENV\"';-f;win32;-w+macro-params;-w+orphan-labels'",
            "'/opt/kestrel/nasm' -o '/src/hello.OBJ' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{
            "Coff", "/src/hello.asm", 4, 3, "", "", kEmptyIncludes,
            "export NASMENV=\"$NASMENV\"';-f;coff;-w+macro-params;-w+orphan-labels'",
            "'/opt/kestrel/nasm' -o '/src/hello.O' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{
            "Os2ThroughOmf", "/src/hello.asm", 5, 3, "", "", kEmptyIncludes,
            "export NASMENV=\"$NASMENV\"';-f;obj;-w+macro-params;-w+orphan-labels'",
            "'/opt/kestrel/nasm' -o '/src/hello.OBJ' -i '/src/' -s '/src/hello.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        ScriptCase{"BeyondTheTable", "/src/hello.asm", 6, 3, "", "", kEmptyIncludes, kAllWarningsOn, kHelloCom},
        ScriptCase{"Largest", "/src/hello.asm", 65535, 3, "", "", kEmptyIncludes, kAllWarningsOn, kHelloCom},
        // Warnings.
        ScriptCase{"NoWarnings", "/src/hello.asm", 0, 0, "", "", kEmptyIncludes,
                   "export NASMENV=\"$NASMENV\"';-f;bin;-w-macro-params;-w-orphan-labels'", kHelloCom},
        ScriptCase{"MacroParamsOnly", "/src/hello.asm", 0, 1, "", "", kEmptyIncludes,
                   "export NASMENV=\"$NASMENV\"';-f;bin;-w+macro-params;-w-orphan-labels'", kHelloCom},
        ScriptCase{"OrphanLabelsOnly", "/src/hello.asm", 0, 2, "", "", kEmptyIncludes,
                   "export NASMENV=\"$NASMENV\"';-f;bin;-w-macro-params;-w+orphan-labels'", kHelloCom},
        // Names that would change the script if they were not quoted.
        ScriptCase{"NastySource", "/my dir/it's $(touch x); `id` ok.asm", 0, 3, "", "", kEmptyIncludes, kAllWarningsOn,
                   "'/opt/kestrel/nasm' -o '/my dir/it'\\''s $(touch x); `id` ok.COM' "
                   "-i '/my dir/' -s '/my dir/it'\\''s $(touch x); `id` ok.asm' >'/opt/kestrel/NASM.LOG' 2>&1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchFileTest, TheLogAndTheAssemblerLiveInAProgramDirWithBlanks) {
    BatchFileInput input = Input("/s/a.asm", 0, 3, "", "");
    input.programDir = "/opt/my kestrel/";
    // A bare assembler name is quoted as-is, with no directory put before it.
    input.assembler = "nasm";
    const auto lines = Lines(BatchFileText(input));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "'nasm' -o '/s/a.COM' -i '/s/' -s '/s/a.asm' >'/opt/my kestrel/NASM.LOG' 2>&1");
}

struct SourceDirectoryCase {
    const char* name;
    const char* source;
    const char* line5;

    friend void PrintTo(const SourceDirectoryCase& c, std::ostream* out) { *out << c.name; }
};

class SourceDirectoryIncludeTest : public ::testing::TestWithParam<SourceDirectoryCase> {};

// The source's directory follows INCLUDE_DIR's pieces: it is given on the
// command line, which the assembler reads after NASMENV.
TEST_P(SourceDirectoryIncludeTest, IsTheLastIncludePath) {
    const auto& c = GetParam();
    const auto lines = Lines(BatchFileText(Input(c.source, 0, 3, "", "/inc/;/mac/")));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "NASMENV=';-i/inc/;-i/mac/;'");
    EXPECT_EQ(lines[4], c.line5);
}

// Relative and root directories are kept as written, and no directory means no -i. A ";" in the
// path is not cut, since it sits on the command line and not in NASMENV. A directory starting with
// "-" gets "./" after -i and -s but not after -o.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceDirectoryIncludeTest,
    ::testing::Values(
        SourceDirectoryCase{
            "Absolute", "/src/a.asm",
            "'/opt/kestrel/nasm' -o '/src/a.COM' -i '/src/' -s '/src/a.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        SourceDirectoryCase{
            "Relative", "sub/a.asm",
            "'/opt/kestrel/nasm' -o 'sub/a.COM' -i 'sub/' -s 'sub/a.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        // No directory: the current one, which the assembler searches first anyway.
        SourceDirectoryCase{"NoDirectory", "a.asm",
                            "'/opt/kestrel/nasm' -o 'a.COM' -s 'a.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        SourceDirectoryCase{"RootDirectory", "/a.asm",
                            "'/opt/kestrel/nasm' -o '/a.COM' -i '/' -s '/a.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        // NASMENV's separator in the name does not cut it.
        SourceDirectoryCase{"SeparatorInTheName", "/a;b/x.asm",
                            "'/opt/kestrel/nasm' -o '/a;b/x.COM' -i '/a;b/' -s '/a;b/x.asm' "
                            ">'/opt/kestrel/NASM.LOG' 2>&1"},
        SourceDirectoryCase{"BlanksAndAQuote", "/my it's/x.asm",
                            "'/opt/kestrel/nasm' -o '/my it'\\''s/x.COM' -i '/my it'\\''s/' "
                            "-s '/my it'\\''s/x.asm' >'/opt/kestrel/NASM.LOG' 2>&1"},
        // A directory that would be read as an option.
        SourceDirectoryCase{"LikeAnOption", "-d/x.asm",
                            "'/opt/kestrel/nasm' -o '-d/x.COM' -i './-d/' -s './-d/x.asm' "
                            ">'/opt/kestrel/NASM.LOG' 2>&1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PiecesCase {
    const char* includeDir;
    std::vector<std::string> pieces;
};

class IncludePiecesTest : public ::testing::TestWithParam<PiecesCase> {};

// Compares the whole vector, so the count and order of pieces matter too.
TEST_P(IncludePiecesTest, CutsAtEachSeparator) { EXPECT_EQ(IncludePieces(GetParam().includeDir), GetParam().pieces); }

// The empty text has no pieces, and only a final empty piece is dropped. So ";A" keeps its leading
// empty piece, and ";;" gives two empty pieces, not three. Blanks around a piece are kept.
INSTANTIATE_TEST_SUITE_P(Pieces, IncludePiecesTest,
                         ::testing::Values(PiecesCase{"", {}}, PiecesCase{"A", {"A"}}, PiecesCase{"A;B", {"A", "B"}},
                                           PiecesCase{"A;;B", {"A", "", "B"}}, PiecesCase{"A;", {"A"}},
                                           PiecesCase{";A", {"", "A"}}, PiecesCase{";;", {"", ""}},
                                           PiecesCase{" a ; b ", {" a ", " b "}}));

TEST(WarningSwitchesTest, TwoSwitchesOneBlank) {
    // Bit 0 selects macro-params and bit 1 orphan-labels; in the script's NASMENV the same
    // switches are separated by ";" instead of a blank.
    EXPECT_EQ(WarningSwitches(0), "-w-macro-params -w-orphan-labels");
    EXPECT_EQ(WarningSwitches(1), "-w+macro-params -w-orphan-labels");
    EXPECT_EQ(WarningSwitches(2), "-w-macro-params -w+orphan-labels");
    EXPECT_EQ(WarningSwitches(3), "-w+macro-params -w+orphan-labels");
}

struct QuoteCase {
    const char* text;
    const char* quoted;
};

class ShellQuotedTest : public ::testing::TestWithParam<QuoteCase> {};

// The text is wrapped in single quotes, and each quote inside becomes '\'' (close, escaped quote,
// reopen). So "'" gives ''\''', and the empty text gives '' and stays one word.
TEST_P(ShellQuotedTest, MakesOneInertWord) { EXPECT_EQ(ShellQuoted(GetParam().text), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(Words, ShellQuotedTest,
                         ::testing::Values(QuoteCase{"", "''"}, QuoteCase{"plain", "'plain'"},
                                           QuoteCase{"a b", "'a b'"}, QuoteCase{"'", "''\\'''"},
                                           QuoteCase{"$HOME `id` \"x\" \\ ; & | * ?",
                                                     "'$HOME `id` \"x\" \\ ; & | * ?'"},
                                           QuoteCase{"line\nbreak", "'line\nbreak'"}));

TEST(OutputFormatTest, TheTableAndItsFallback) {
    // The switch carries a blank here; the script's NASMENV splits it at ";" as "-f;bin".
    EXPECT_EQ(OutputFormatFor(0).formatSwitch, "-f bin");
    EXPECT_EQ(OutputFormatFor(0).extension, ".COM");
    EXPECT_EQ(OutputFormatFor(1).extension, ".SYS");
    EXPECT_EQ(OutputFormatFor(4).extension, ".O");
    // 7 is past the table and falls back to the format-0 entry, .COM.
    EXPECT_EQ(OutputFormatFor(7).extension, ".COM");
}

} // namespace
} // namespace kestrel

namespace kestrel {
namespace {

TEST(BatchFileListingTest, TheDebuggersAssemblyAlsoWritesAListing) {
    BatchFileInput input = Input("/src/it's.asm", 0, 3, "", "");
    input.listingPath = "/opt/kestrel/NASM.LST";
    const auto lines = Lines(BatchFileText(input));
    ASSERT_EQ(lines.size(), 5u);
    // The listing switch goes right after the output and before the include path.
    EXPECT_EQ(lines[4], "'/opt/kestrel/nasm' -o '/src/it'\\''s.COM' -l '/opt/kestrel/NASM.LST' -i '/src/' "
                        "-s '/src/it'\\''s.asm' >'/opt/kestrel/NASM.LOG' 2>&1");
}

} // namespace
} // namespace kestrel
