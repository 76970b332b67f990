// Assemblies for real: NASM.BAT written and run by /bin/sh with the real
// assembler on temporary sources, names that would break a careless script
// included.

#include "assemble/assembler_run.hpp"
#include "assemble/batch_file.hpp"
#include "assemble/error_location.hpp"
#include "assemble/nasm_log.hpp"
#include "config/ini_store.hpp"

#include "unit/sys/file_test_support.hpp"
#include "unit/sys/printable_text.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedEnvironment;
using testing::TemporaryDirectory;
using testing::WriteFile;

// Assembles to 5 bytes: mov ax with a 16-bit immediate is 3, int 21h is 2, and org emits nothing.
constexpr const char* kCleanSource = "org 100h\nmov ax, 4C00h\nint 21h\n";
constexpr const char* kBrokenSource = "org 100h\nmov ax, 4C00h\nmov bx, nowhere\nint 21h\n";

// Runs the assembly in a fresh program directory and a fresh current
// directory, with the settings given as KESTREL.INI text.
class AssemblyRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the settings a previous test loaded; the current directory moves to the work
        // directory so relative sources and the injected touch commands land there.
        ResetIniStoreForTests();
        previousDirectory_ = fs::current_path();
        fs::current_path(work_.Path());
    }
    void TearDown() override {
        // The earlier current directory comes back before the settings store is reset again.
        fs::current_path(previousDirectory_);
        ResetIniStoreForTests();
    }

    // Settings live in the program directory, the one KESTREL_HOME names below.
    void Settings(const std::string& iniText) { WriteFile(program_.File("KESTREL.INI"), iniText); }
    std::string Log() const { return ReadFile(program_.File("NASM.LOG")); }
    // Nothing but what the test made, the output and the program files.
    bool NothingElseRan() const { return !fs::exists(work_.File("x")) && !fs::exists(work_.File("pwned")); }

    TemporaryDirectory program_;
    TemporaryDirectory work_;
    // Declared after program_, so that directory exists when its path is taken for KESTREL_HOME.
    ScopedEnvironment home{"KESTREL_HOME", program_.Path()};

private:
    fs::path previousDirectory_;
};

struct NameCase {
    const char* name;
    // Glued straight onto work_.Path().
    const char* directory; // below the work directory
    const char* source;
};

class NastyNameAssemblyTest : public AssemblyRunTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NastyNameAssemblyTest, AssemblesBesideTheSourceAndRunsNothingElse) {
    const auto& c = GetParam();
    const std::string directory = work_.Path() + c.directory + "/";
    fs::create_directories(directory);
    const std::string source = directory + c.source;
    WriteFile(source, kCleanSource);

    AssembleFile(source);

    EXPECT_EQ(Log(), "");
    // Format 0 is the default here, so the output is the source's stem plus .COM beside it; e.g.
    // "it's $(touch x); ok.asm" gives "it's $(touch x); ok.COM".
    const std::string output = directory + std::string{fs::path(c.source).stem()} + ".COM";
    EXPECT_TRUE(fs::exists(output)) << testing::Printable(output);
    EXPECT_EQ(fs::file_size(output), 5u); // mov ax, imm16 + int 21h
    EXPECT_TRUE(NothingElseRan());
}

// Each case pairs a hostile directory with a hostile file name: quotes, $( ), backquotes, a
// newline, glob characters and a leading dash all have to reach the assembler as literal text.
INSTANTIATE_TEST_SUITE_P(Names, NastyNameAssemblyTest,
                         ::testing::Values(NameCase{"Plain", "src", "hello.asm"},
                                           NameCase{"UpperCaseKept", "src", "Hello.ASM"},
                                           NameCase{"QuoteDollarSemicolon", "my dir", "it's $(touch x); ok.asm"},
                                           NameCase{"Backquotes", "a `touch x` b", "`touch pwned`.asm"},
                                           NameCase{"DoubleQuotes", "q\"d", "\"$HOME\".asm"},
                                           NameCase{"NewlineInName", "line\nbreak", "two\nlines.asm"},
                                           NameCase{"Glob", "*", "[a]?.asm"}, NameCase{"LeadingDash", "-rf", "-x.asm"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssemblyRunTest, ErrorsGoIntoTheLogAndPointAtTheSourceLine) {
    fs::create_directories(work_.File("dir"));
    WriteFile(work_.File("dir/broken.asm"), kBrokenSource);
    // The log names the file as it was given, relative; ResolveLogFileName joins it with
    // AssemblyDirectory to get the absolute work path.
    AssembleFile("dir/broken.asm"); // relative to the current directory

    const NasmLog log = ReadNasmLog(program_.File("NASM.LOG"));
    ASSERT_FALSE(log.lines.empty());
    // The predicate answers false for every name.
    const auto location = ParseErrorLocation(log.lines.front(), [](const std::string&) { return false; });
    ASSERT_TRUE(location.has_value()) << log.lines.front();
    EXPECT_EQ(location->fileName, "dir/broken.asm");
    EXPECT_EQ(location->line, 3);
    EXPECT_EQ(ResolveLogFileName(location->fileName, AssemblyDirectory()),
              fs::path(work_.File("dir/broken.asm")).lexically_normal().string());
}

TEST_F(AssemblyRunTest, IncludeDirectoriesWithBlanksReachTheAssembler) {
    fs::create_directories(work_.File("my includes"));
    WriteFile(work_.File("my includes/exit.mac"), "mov ax, 4C00h\n");
    WriteFile(work_.File("main.asm"), "org 100h\n%include \"exit.mac\"\nint 21h\n");
    // The first include directory does not exist, so exit.mac is found only through the second,
    // which holds a blank; a 5-byte output proves that entry arrived whole.
    Settings("[DIRECTORIES]\r\nINCLUDE_DIR=/nowhere;" + work_.File("my includes/") + "\r\n");

    AssembleFile(work_.File("main.asm"));

    EXPECT_EQ(Log(), "");
    EXPECT_EQ(fs::file_size(work_.File("main.COM")), 5u);
}

TEST_F(AssemblyRunTest, TheOutputGoesIntoTheOutputDirectoryWithTheFormatsExtension) {
    fs::create_directories(work_.File("out dir"));
    WriteFile(work_.File("drv.asm"), kCleanSource);
    // OUTPUT_FORMAT=1 selects the .SYS extension, and the output goes to OUTPUT_DIR instead of
    // beside the source.
    Settings("[ASSEMBLER]\r\nOUTPUT_FORMAT=1\r\n[DIRECTORIES]\r\nOUTPUT_DIR=" + work_.File("out dir") + "\r\n");

    AssembleFile(work_.File("drv.asm"));

    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(fs::exists(work_.File("out dir/drv.SYS")));
}

TEST_F(AssemblyRunTest, AMissingOutputDirectoryShowsInTheLog) {
    WriteFile(work_.File("a.asm"), kCleanSource);
    Settings("[DIRECTORIES]\r\nOUTPUT_DIR=" + work_.File("no such dir") + "\r\n");
    AssembleFile(work_.File("a.asm"));
    EXPECT_NE(Log().find("unable to open output file"), std::string::npos) << Log();
}

TEST_F(AssemblyRunTest, WarningSwitchesFollowTheSetting) {
    WriteFile(work_.File("w.asm"), "org 100h\nalone\nalone: ret\n");
    Settings("[ASSEMBLER]\r\nNASM_WARNING=2\r\n");
    AssembleFile(work_.File("w.asm"));
    EXPECT_NE(Log().find("w.asm:2: warning"), std::string::npos) << Log();

    WriteFile(program_.File("KESTREL.INI"), "[ASSEMBLER]\r\nNASM_WARNING=0\r\n");
    // Resetting the store makes the next assembly start from the rewritten file, where 0 turns
    // both warnings off and the log comes out empty.
    ResetIniStoreForTests();
    AssembleFile(work_.File("w.asm"));
    EXPECT_EQ(Log(), "");
}

TEST_F(AssemblyRunTest, AMissingAssemblerShowsTheShellsMessageInTheLog) {
    const TemporaryDirectory emptyPath;
    // PATH holds only an empty directory, and the program directory has no nasm of its own, so the
    // shell's not-found message is all the log gets.
    const ScopedEnvironment path{"PATH", emptyPath.Path()};
    WriteFile(work_.File("a.asm"), kCleanSource);

    AssembleFile(work_.File("a.asm"));

    const std::string log = Log();
    EXPECT_NE(log.find("nasm"), std::string::npos) << log;
    EXPECT_NE(log.find("not found"), std::string::npos) << log;
    EXPECT_NE(ReadNasmLog(program_.File("NASM.LOG")).lines.front(), kNoErrorsLine);
}

TEST_F(AssemblyRunTest, TheProgramDirectorysOwnAssemblerComesFirst) {
    const std::string own = program_.File("nasm");
    WriteFile(own, "#!/bin/sh\necho \"own assembler: $NASMENV $*\"\n");
    ::chmod(own.c_str(), 0755);
    WriteFile(work_.File("a.asm"), kCleanSource);

    AssembleFile(work_.File("a.asm"));

    EXPECT_EQ(Log(), "own assembler: ;;-f;bin;-w+macro-params;-w+orphan-labels -o " + work_.File("a.COM") + " -i " +
                         work_.Path() + " -s " + work_.File("a.asm") + "\n");
}

TEST_F(AssemblyRunTest, AProgramDirectoryWithBlanksAndQuotesHoldsTheFiles) {
    // Blanks, a quote and $( ) in the program directory have to stay literal in the NASM.BAT and
    // NASM.LOG paths.
    const std::string odd = program_.Path() + "it's a $(dir)/";
    fs::create_directories(odd);
    const ScopedEnvironment home2{"KESTREL_HOME", odd};
    WriteFile(work_.File("a.asm"), kBrokenSource);

    AssembleFile(work_.File("a.asm"));

    EXPECT_TRUE(fs::exists(odd + "NASM.BAT"));
    EXPECT_NE(ReadFile(odd + "NASM.LOG").find("a.asm:3: error"), std::string::npos);
    EXPECT_TRUE(NothingElseRan());
}

TEST_F(AssemblyRunTest, EachAssemblyReplacesTheLog) {
    // The log is written with ">", so a clean run after a failing one leaves it empty.
    WriteFile(work_.File("a.asm"), kBrokenSource);
    AssembleFile(work_.File("a.asm"));
    EXPECT_NE(Log(), "");
    WriteFile(work_.File("a.asm"), kCleanSource);
    AssembleFile(work_.File("a.asm"));
    EXPECT_EQ(Log(), "");
}

} // namespace
} // namespace kestrel
