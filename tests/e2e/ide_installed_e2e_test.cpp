// The program as a user of the installed package meets it: `cmake --install`
// of this build into a fresh prefix, the installed kestrel started from an
// unrelated directory with no KESTREL_HOME, its data found beside bin/ and
// its settings written to the user's configuration folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class IdeInstalledE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        std::string pattern = (fs::temp_directory_path() / "kestrel-installed-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    fs::path root_;
};

TEST_F(IdeInstalledE2eTest, AssemblesAndRunsFromAPrefixAndKeepsItsSettingsInTheConfigurationFolder) {
    const fs::path prefix = root_ / "usr";
    const CommandResult installed =
        RunCommand({KESTREL_CMAKE_COMMAND, "--install", KESTREL_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    for (const char* file : {"bin/kestrel", "bin/kestrel-dos", "share/kestrel/KESTREL.RES", "share/kestrel/KESTREL.HLP",
                             "share/kestrel/8086HELP.HLP", "share/kestrel/8087HELP.HLP", "share/kestrel/KESTREL.SPF",
                             "share/man/man1/kestrel.1", "share/man/man1/kestrel-dos.1", "share/doc/kestrel/README.md"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

    const fs::path config = root_ / "config";
    const fs::path work = root_ / "work";
    fs::create_directories(work);
    std::ofstream(work / "hello.asm", std::ios::binary) << "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\nmov ax, "
                                                           "4C00h\nint 21h\nmsg db 'Hello from', ' DOS', 13, 10, '$'\n";

    IdeSession::Options options;
    options.installedProgram = prefix / "bin/kestrel";
    options.environment = {{"HOME", (root_ / "home").string()}, {"XDG_CONFIG_HOME", config.string()}};
    options.reuseProgramDir = root_ / "unused";
    options.reuseWorkDir = work;
    options.skipBanner = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();

    // The logo comes from the installation's data folder.
    ASSERT_TRUE(term.WaitFor([&] { return term.Screen().AltScreen() && term.Screen().Contains("\xE2\x96\x80"); }));
    term.Send(" ");
    ASSERT_TRUE(ide.WaitForDesktop());

    term.Send("\x1bOR"); // F3
    ASSERT_TRUE(term.WaitForText("Open file"));
    term.Send("hello.asm\r");
    ASSERT_TRUE(term.WaitForText(" hello.asm "));

    term.Send("\x1b[20;3~"); // Alt+F9
    ASSERT_TRUE(term.WaitForText("No errors occurred.")) << term.ScreenText();
    EXPECT_TRUE(fs::exists(work / "hello.COM"));
    // The DOS machine is found beside the installed kestrel. The message is
    // split in the source so that only the running program shows it whole.
    term.Send("\x1b[20;5~"); // Ctrl+F9
    ASSERT_TRUE(term.WaitForText("Hello from DOS")) << term.ScreenText();
    ASSERT_TRUE(term.WaitForText("Press any key to continue..."));
    term.Send(" ");
    ASSERT_TRUE(ide.WaitForDesktop());
    EXPECT_EQ(ide.Quit(), 0);

    const fs::path programDir = config / "kestrel";
    EXPECT_TRUE(fs::is_regular_file(programDir / "KESTREL.INI"));
    EXPECT_TRUE(fs::is_regular_file(programDir / "NASM.BAT"));
    EXPECT_EQ(fs::status(programDir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(prefix / "bin/KESTREL.INI"));
    EXPECT_FALSE(fs::exists(work / "KESTREL.INI"));
}

} // namespace
} // namespace e2e
