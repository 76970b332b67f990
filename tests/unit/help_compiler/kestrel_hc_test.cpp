/*
 * Runs the built kestrel-hc command through the shell, inside a temporary folder that holds the
 * test contexts header, and checks its exit status, its standard error and its output file. A good
 * source must produce the same bytes that the in-process compiler produces. All faults must be
 * reported in one run, and no output may be written. An older output file must survive a failing
 * run. Incomplete command lines and unreadable sources must exit with status 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "sys/whole_file.hpp"
#include "unit/help_compiler/help_compiler_fixture.hpp"
#include "unit/help_compiler/temp_folder.hpp"

namespace kestrel::testing {
namespace {

// Single quotes make a path with spaces reach the shell as one word.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The program as the build runs it.
class KestrelHc : public ::testing::Test {
protected:
    // The folder must exist before the header is written into it. output_ is only a path: no file
    // is made there, so OutputExists starts false.
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        header_ = folder_.Write("contexts.hpp", kTestHeader);
        output_ = folder_.Path("OUT.HLP");
    }

    // Every run passes the header written in SetUp. The 2> redirection truncates the stderr file,
    // so Errors() shows only the latest run. The result is the exit code, or -1 when the process
    // did not exit normally.
    int Run(const std::string& arguments) {
        const std::string command = Quoted(KESTREL_HC) + " --contexts " + Quoted(header_) + " " + arguments + " 2>" +
                                    Quoted(folder_.Path("stderr"));
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Errors() const { return ReadWholeFile(folder_.Path("stderr")).bytes; }
    bool OutputExists() const { return std::filesystem::exists(output_); }

    TempFolder folder_;
    std::string header_;
    std::string output_;
};

TEST_F(KestrelHc, WritesWhatTheLibraryCompiles) {
    const std::string source = "::topic hcFirst\n= Title\n\nText {to me|hcFirst}.\n";
    const std::string path = folder_.Write("a.txt", source);
    ASSERT_EQ(Run("--require hcFirst -o " + Quoted(output_) + " " + Quoted(path)), 0) << Errors();
    // CompileSources is the library call from the fixture. Comparing its bytes with the file
    // proves the command adds nothing of its own.
    const HelpCompileResult expected = CompileSources({{path, source}});
    const std::string bytes = ReadWholeFile(output_).bytes;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected.bytes);
    EXPECT_EQ(Errors(), "");
}

TEST_F(KestrelHc, ReportsEveryFaultAndWritesNothing) {
    const std::string a = folder_.Write("a.txt", "::topic hcFirst\nsee {x|@none}\n");
    const std::string b = folder_.Write("b.txt", "stray\n::topic hcSecond\ntext\n");
    EXPECT_EQ(Run("--require-all-contexts -o " + Quoted(output_) + " " + Quoted(a) + " " + Quoted(b)), 1);
    EXPECT_EQ(Errors(), b + ":1: text before the first ::topic\n" + a + ":2: no topic is labelled @none\n" + header_ +
                            ":6: no topic shows hcIndex\n" + header_ + ":7: no topic shows hcHigh\n" + header_ +
                            ":3: no topic shows context 0\n");
    EXPECT_FALSE(OutputExists());
}

TEST_F(KestrelHc, KeepsAnOlderFileWhenTheSourcesHaveFaults) {
    // The older file is written under the same name as the output, to prove a failed compile
    // leaves it untouched.
    folder_.Write("OUT.HLP", "older");
    const std::string a = folder_.Write("a.txt", "no topic\n");
    EXPECT_EQ(Run("-o " + Quoted(output_) + " " + Quoted(a)), 1);
    EXPECT_EQ(ReadWholeFile(output_).bytes, "older");
}

TEST_F(KestrelHc, RefusesIncompleteCommandsAndMissingFiles) {
    const std::string a = folder_.Write("a.txt", "::topic hcFirst\ntext\n");
    // Each refused command must exit 1. Only the last run's stderr is checked for "cannot read",
    // because each run overwrites the file.
    EXPECT_EQ(Run("-o " + Quoted(output_)), 1); // no source
    EXPECT_EQ(Run(Quoted(a)), 1);               // no output
    EXPECT_EQ(Run("--bogus -o " + Quoted(output_) + " " + Quoted(a)), 1);
    EXPECT_EQ(Run("-o " + Quoted(output_) + " " + Quoted(folder_.Path("missing.txt"))), 1);
    EXPECT_NE(Errors().find("cannot read"), std::string::npos);
    EXPECT_FALSE(OutputExists());
}

} // namespace
} // namespace kestrel::testing
