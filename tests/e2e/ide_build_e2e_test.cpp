// Assembling with the real nasm from the IDE in a terminal.

#include <gtest/gtest.h>

#include <fstream>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

// Builds the settings text the IDE is started with: an [ASSEMBLER] section with CRLF line ends
// that names the primary file by its full path and gives the output format. For example,
// PrimaryIni("/tmp/a.asm") gives "[ASSEMBLER]\r\nPRIMARY_FILE=/tmp/a.asm\r\nOUTPUT_FORMAT=0\r\n",
// and the SYS test passes 1.
std::string PrimaryIni(const std::filesystem::path& source, int format = 0) {
    return "[ASSEMBLER]\r\nPRIMARY_FILE=" + source.string() + "\r\nOUTPUT_FORMAT=" + std::to_string(format) + "\r\n";
}

// Each test gets a fresh temporary directory for its sources, which is removed after the test;
// every test here is skipped when nasm is not on PATH.
class IdeBuildE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // When the test is skipped here, sources_ stays empty, so TearDown has nothing to remove.
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        // mkdtemp rewrites the trailing six X's in place, so the pattern has to sit in a writable
        // buffer and end in exactly those characters.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-src-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // sources_ is set only after mkdtemp has succeeded, so TearDown never removes a path that
        // was not created.
        sources_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        if (!sources_.empty()) std::filesystem::remove_all(sources_, ec);
    }
    // Writes the text byte for byte, so "\n" stays LF. The stream is a temporary that is flushed
    // and closed at the end of the statement, so the file is complete before its path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = sources_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path sources_;
};

TEST_F(IdeBuildE2eTest, F9WithAPrimaryFileListsNasmsErrors) {
    // The third source line uses a label that is never defined, which is why nasm's message is
    // expected as "broken.asm:3: error:".
    const auto source = Write("broken.asm", "org 100h\nmov ax, 1\nmov ax, bogus_label\nret\n");
    IdeSession::Options options;
    options.iniText = PrimaryIni(source);
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[20~"); // F9
    ASSERT_TRUE(ide.Term().WaitForText("Error information"));
    EXPECT_TRUE(ide.Term().WaitForText("broken.asm:3: error:"));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

TEST_F(IdeBuildE2eTest, CleanPrimaryFileGivesACom) {
    // The output takes the source's stem with an upper-case .COM extension and lands beside the
    // source.
    const auto source = Write("Hello.asm", "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\nret\nmsg db 'hi$'\n");
    IdeSession::Options options;
    options.iniText = PrimaryIni(source);
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[20~");
    // The test waits for the file itself, because the file appearing shows that nasm really ran.
    ASSERT_TRUE(ide.Term().WaitFor([&] { return std::filesystem::exists(sources_ / "Hello.COM"); }));
    EXPECT_TRUE(ide.Term().WaitForText("No errors occurred."));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeBuildE2eTest, AFileIncludedFromBesideTheSourceIsFoundFromAnotherDirectory) {
    Write("texts.inc", "msg db 'hi$'\n");
    const auto source = Write("main.asm", "org 100h\nmov dx, msg\nret\n%include \"texts.inc\"\n");
    IdeSession::Options options;
    options.iniText = PrimaryIni(source);
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // The IDE's working directory must differ from the source's directory; otherwise the include
    // could be found from the working directory and the test would prove nothing.
    ASSERT_NE(ide.WorkDir(), sources_);
    ide.Term().Send("\x1b[20~"); // F9
    ASSERT_TRUE(ide.Term().WaitForText("Error information"));
    EXPECT_TRUE(ide.Term().WaitForText("No errors occurred.")) << ide.Term().ScreenText();
    EXPECT_TRUE(std::filesystem::exists(sources_ / "main.COM"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeBuildE2eTest, NameThatLooksLikeShellCodeAssemblesAndRunsNothing) {
    // The space, quote, $(...) and semicolon would start "touch x" if the name ever went through a
    // shell unquoted, so the test checks that no x appears in either directory the IDE uses.
    const auto dir = sources_ / "my src";
    std::filesystem::create_directories(dir);
    const auto source = dir / "it's $(touch x); ok.asm";
    std::ofstream(source, std::ios::binary) << "org 100h\nret\n";
    IdeSession::Options options;
    options.iniText = PrimaryIni(source);
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[20~");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return std::filesystem::exists(dir / "it's $(touch x); ok.COM"); }));
    EXPECT_FALSE(std::filesystem::exists(ide.WorkDir() / "x"));
    EXPECT_FALSE(std::filesystem::exists(ide.ProgramDir() / "x"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeBuildE2eTest, RunWithTheSysFormatIsRefused) {
    const auto source = Write("drv.asm", "org 0\nret\n");
    IdeSession::Options options;
    // Format 1 is the SYS format, and Ctrl+F9 must refuse to run it. Enter then closes the message
    // box before the test quits.
    options.iniText = PrimaryIni(source, 1);
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[20;5~"); // Ctrl+F9
    EXPECT_TRUE(ide.Term().WaitForText("You can only run a .COM file"));
    ide.Term().Send("\r");
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeBuildE2eTest, RunWithoutTheDosMachineNamesItsPathAndWaitsForNoKey) {
    const auto source = Write("prog.asm", "org 100h\nret\n");
    IdeSession::Options options;
    options.iniText = PrimaryIni(source);
    // With no DOS machine, the message names the full path that was looked for, and no "Press any
    // key" prompt may follow.
    options.dosMachine = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[20;5~"); // Ctrl+F9
    ASSERT_TRUE(ide.Term().WaitForText("The DOS machine that runs .COM programs was not found:"));
    EXPECT_TRUE(ide.Term().WaitForText((ide.ProgramDir() / "kestrel-dos").string())) << ide.Term().ScreenText();
    EXPECT_EQ(ide.Term().ScreenText().find("Press any key"), std::string::npos);
    ide.Term().Send("\r");
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeBuildE2eTest, AMissingAssemblerShowsTheShellsMessage) {
    const auto source = Write("any.asm", "org 100h\nret\n");
    IdeSession::Options options;
    options.iniText = PrimaryIni(source);
    // Neither the program directory nor PATH has nasm.
    options.environment = {{"PATH", (sources_ / "empty").string()}};
    // The directory is created before the IDE starts, so PATH names a directory that exists but
    // holds nothing.
    std::filesystem::create_directories(sources_ / "empty");
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[20~");
    ASSERT_TRUE(ide.Term().WaitForText("Error information"));
    EXPECT_TRUE(ide.Term().WaitForText("not found"));
    EXPECT_EQ(ide.Term().ScreenText().find("No errors occurred."), std::string::npos);
    EXPECT_EQ(ide.Quit(), 0);
}

TEST_F(IdeBuildE2eTest, DosShellShowsTheBannerAndComesBack) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // Alt+F is sent as Escape followed by 'f'; the two literals simply join into one string.
    ide.Term().Send("\x1b"
                    "f");
    ASSERT_TRUE(ide.Term().WaitForText("DOS shell"));
    ide.Term().Send("d");
    ASSERT_TRUE(ide.Term().WaitForText("DOS Shell. Type exit to return."));
    EXPECT_TRUE(ide.Term().TerminalRestored());
    // Typing exit ends the shell, after which the IDE redraws its desktop with the menu bar on the
    // top row.
    ide.Term().Send("exit\r");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_NE(ide.Term().RowText(0).find("File  Edit"), std::string::npos);
    EXPECT_EQ(ide.Quit(), 0);
}

} // namespace
} // namespace e2e
