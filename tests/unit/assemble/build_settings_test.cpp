/*
 * Tests how the assembler settings in KESTREL.INI are read and how the output path is built. The
 * fixture gives each test an empty temporary directory and resets the INI store both before and
 * after the test, so lines one test loaded or wrote never reach the next. A test writes its INI
 * text with CR LF line ends and then passes the file's path to the readers. A missing file must
 * yield the defaults, and a value out of range must yield its replacement. OutputPath is called
 * directly with plain strings and needs no file.
 */
#include "assemble/build_settings.hpp"
#include "assemble/output_path.hpp"
#include "assemble/run_program.hpp"
#include "config/ini_store.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using testing::TemporaryDirectory;
using testing::WriteFile;

class BuildSettingsTest : public ::testing::Test {
protected:
    // The reset runs on both sides so that a failing test cannot leave a loaded cache behind for
    // the following one.
    void SetUp() override { ResetIniStoreForTests(); }
    void TearDown() override { ResetIniStoreForTests(); }
    // Ini replaces the whole file, so tests call it once, before their first read.
    void Ini(const std::string& text) { WriteFile(path_, text); }

    TemporaryDirectory dir_;
    // Members are initialised in declaration order, so dir_ exists before File is called on it
    // here; swapping the two declarations would break that.
    std::string path_ = dir_.File("KESTREL.INI");
};

// Ini is never called, so path_ names a file that does not exist, and every reader must fall back.
TEST_F(BuildSettingsTest, DefaultsWhenNothingIsSet) {
    const AssemblySettings settings = ReadAssemblySettings(path_);
    EXPECT_EQ(settings.outputFormat, 0);
    EXPECT_EQ(settings.warnings, 3);
    EXPECT_EQ(settings.outputDir, "");
    EXPECT_EQ(settings.includeDir, "");
    EXPECT_TRUE(AutosaveOnAssemble(path_)); // EDITOR_OPTIONS 3
    EXPECT_TRUE(OutputIsComProgram(path_));
    EXPECT_EQ(ReadPrimaryFile(path_), "");
    EXPECT_EQ(ReadRunParams(path_), "");
}

// One row per INI text, holding the format and warning level expected after the range checks and
// the expected autosave and .COM results.
struct LimitCase {
    const char* ini;
    std::uint16_t format;
    std::uint16_t warnings;
    bool autosave;
    bool runnable;
};

// Inheriting the fixture gives each row a fresh directory and a reset store.
class BuildSettingsLimitTest : public BuildSettingsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BuildSettingsLimitTest, ValuesOutOfRangeTakeTheirReplacement) {
    Ini(GetParam().ini);
    const AssemblySettings settings = ReadAssemblySettings(path_);
    EXPECT_EQ(settings.outputFormat, GetParam().format);
    EXPECT_EQ(settings.warnings, GetParam().warnings);
    EXPECT_EQ(AutosaveOnAssemble(path_), GetParam().autosave);
    EXPECT_EQ(OutputIsComProgram(path_), GetParam().runnable);
}

// Row one keeps format 5 and warning 0 and shows that EDITOR_OPTIONS=1 turns autosave off. Rows
// two and three fall back to format 0 and warning 3 with autosave on, yet OutputIsComProgram is
// still false for them, so that check does not see the replacement. Only the last row, with format
// 0, is runnable.
INSTANTIATE_TEST_SUITE_P(
    Limits, BuildSettingsLimitTest,
    ::testing::Values(
        LimitCase{"[ASSEMBLER]\r\nOUTPUT_FORMAT=5\r\nNASM_WARNING=0\r\n[ENVIRONMENT]\r\nEDITOR_OPTIONS=1\r\n", 5, 0,
                  false, false},
        // Above the limit, compared unsigned: -1 is 65535.
        LimitCase{"[ASSEMBLER]\r\nOUTPUT_FORMAT=6\r\nNASM_WARNING=4\r\n[ENVIRONMENT]\r\nEDITOR_OPTIONS=4\r\n", 0, 3,
                  true, false},
        LimitCase{"[ASSEMBLER]\r\nOUTPUT_FORMAT=-1\r\nNASM_WARNING=-1\r\n[ENVIRONMENT]\r\nEDITOR_OPTIONS=-1\r\n", 0, 3,
                  true, false},
        LimitCase{"[ASSEMBLER]\r\nOUTPUT_FORMAT=0\r\nNASM_WARNING=2\r\n[ENVIRONMENT]\r\nEDITOR_OPTIONS=2\r\n", 0, 2,
                  true, true}));

// OUTPUT_DIR /d/bin takes the place of the source's directory /c/src, and the base name HELLO
// gains .COM.
TEST_F(BuildSettingsTest, TheProgramPathTakesTheOutputDirectoryAndComExtension) {
    Ini("[ASSEMBLER]\r\nOUTPUT_FORMAT=1\r\n[DIRECTORIES]\r\nOUTPUT_DIR=/d/bin\r\n");
    // Whatever the format, the program run is the .COM file.
    EXPECT_EQ(ProgramPathFor("/c/src/HELLO.ASM", path_), "/d/bin/HELLO.COM");
}

struct OutputCase {
    const char* source;
    const char* outputDir;
    const char* path;
};

// OutputPath takes only strings, so this suite needs no temporary directory or INI reset.
class OutputPathTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputPathTest, DirectoryNameAndExtension) {
    EXPECT_EQ(OutputPath(GetParam().source, GetParam().outputDir, ".COM"), GetParam().path);
}

// An empty directory keeps the source's own directory, or none for a bare name. A trailing slash
// is not doubled, and only the text after the last dot is replaced, so a.b.asm gives a.b.COM. A
// name without a dot gains the extension, an empty source gives just ".COM", and a relative
// directory stays relative.
INSTANTIATE_TEST_SUITE_P(Paths, OutputPathTest,
                         ::testing::Values(OutputCase{"/c/src/HELLO.ASM", "", "/c/src/HELLO.COM"},
                                           OutputCase{"/c/src/HELLO.ASM", "/d/bin", "/d/bin/HELLO.COM"},
                                           OutputCase{"/c/src/HELLO.ASM", "/d/bin/", "/d/bin/HELLO.COM"},
                                           OutputCase{"hello.asm", "", "hello.COM"},
                                           OutputCase{"/s/a.b.asm", "", "/s/a.b.COM"},
                                           OutputCase{"/s/noext", "", "/s/noext.COM"}, OutputCase{"", "", ".COM"},
                                           OutputCase{"/s/x.asm", "rel", "rel/x.COM"}));

} // namespace
} // namespace kestrel
