/*
 * Runs the built KESTREL_LOGO tool through the shell and checks its exit status, its standard
 * error and the picture it writes. Each test gets a fresh TempFolder. SetUp fixes OUT.SPF in that
 * folder as the -o target. Run sends standard error to a file named stderr in the same folder, and
 * Errors reads that file back. The tool's output is compared with what CompileLogo returns for the
 * same text, so the tool and the library must agree. Faulty descriptions must leave any earlier
 * picture in place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "logo_picture/logo_compiler.hpp"
#include "sys/whole_file.hpp"
#include "unit/help_compiler/temp_folder.hpp"

namespace kestrel::testing {
namespace {

// Single quotes make the shell pass a path with spaces as one word.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A ramp setting colours 0 and 1 from black to white, and a three-point polygon painted with
// colour 1.
const std::string kSquare = "ramp 0 1 0,0,0 63,63,63\npolygon 1 10,10 20,10 20,20\n";

// The program as the build runs it.
class KestrelLogo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        output_ = folder_.Path("OUT.SPF");
    }

    // std::system returns a wait status. WIFEXITED is false when the tool did not exit normally,
    // for example when killed by a signal, and Run then answers -1.
    int Run(const std::string& arguments) {
        const std::string command = Quoted(KESTREL_LOGO) + " " + arguments + " 2>" + Quoted(folder_.Path("stderr"));
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The redirect in Run overwrites this file, so Errors only holds what the latest Run printed.
    std::string Errors() const { return ReadWholeFile(folder_.Path("stderr")).bytes; }
    std::string Output() const { return ReadWholeFile(output_).bytes; }

    TempFolder folder_;
    std::string output_;
};

TEST_F(KestrelLogo, WritesWhatTheLibraryDraws) {
    const std::string source = folder_.Write("k.logo", kSquare);
    // On failure the message shows what the tool printed.
    ASSERT_EQ(Run("-o " + Quoted(output_) + " " + Quoted(source)), 0) << Errors();
    const LogoCompileResult expected = CompileLogo(source, kSquare);
    EXPECT_EQ(Output(), std::string(expected.bytes.begin(), expected.bytes.end()));
    EXPECT_EQ(Errors(), "");
}

TEST_F(KestrelLogo, ReportsEveryFaultAndKeepsTheOlderPicture) {
    folder_.Write("OUT.SPF", "older");
    const std::string source = folder_.Write("k.logo", kSquare + "polygon 2 0,0 1,1 1,0\nsquare 1\n");
    EXPECT_EQ(Run("-o " + Quoted(output_) + " " + Quoted(source)), 1);
    EXPECT_EQ(Errors(), source + ":4: unknown command 'square'\n" + source + ":3: colour 2 is not set by any ramp\n");
    EXPECT_EQ(Output(), "older");
    // The folder holds exactly OUT.SPF, k.logo and stderr, so the failed run left nothing else
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Root()), {}), 3) << "no temporary file stays";
}

TEST_F(KestrelLogo, RefusesIncompleteCommandsAndMissingFiles) {
    const std::string source = folder_.Write("k.logo", kSquare);
    // The cases, in order: no source file, no -o option, an unknown option, two source files, and
    // a source that does not exist. Each must exit with 1.
    EXPECT_EQ(Run("-o " + Quoted(output_)), 1);
    EXPECT_EQ(Run(Quoted(source)), 1);
    EXPECT_EQ(Run("--bogus -o " + Quoted(output_) + " " + Quoted(source)), 1);
    EXPECT_EQ(Run("-o " + Quoted(output_) + " " + Quoted(source) + " " + Quoted(source)), 1);
    EXPECT_EQ(Run("-o " + Quoted(output_) + " " + Quoted(folder_.Path("missing.logo"))), 1);
    // Errors holds only the last Run's output, the one for the missing file.
    EXPECT_NE(Errors().find("cannot read"), std::string::npos);
    // No run was allowed to create the output, since no OUT.SPF existed beforehand.
    EXPECT_FALSE(std::filesystem::exists(output_));
}

} // namespace
} // namespace kestrel::testing
