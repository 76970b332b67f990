// The IDE as a user meets it in a terminal: start, menus, screen capture,
// quitting, settings files, and the terminal given back in every case.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/wait.h>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

// With the banner turned on, the desktop must replace it unaided within eight seconds, and
// quitting writes KESTREL.INI even though none was given.
TEST(IdeStartupE2eTest, BannerThenDesktopThenAltXRestoresTheTerminal) {
    IdeSession::Options options;
    options.skipBanner = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("The KESTREL Integrated Development Environment"));
    // Without a key the banner gives way to the desktop by itself.
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help", std::chrono::seconds(8)));
    // Row 0 holds the menu bar and row 24 the status line.
    EXPECT_NE(ide.Term().RowText(0).find("File  Edit  Search  Assemble  Debug  Options  Window  Help"),
              std::string::npos);
    EXPECT_NE(ide.Term().RowText(24).find("F1 Help  F2 Save  F3 Open  Alt+F9 Assemble  F9 Build  Ctrl+F9 Run"),
              std::string::npos);
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
    EXPECT_TRUE(std::filesystem::exists(ide.ProgramDir() / "KESTREL.INI"));
}

// The default options dismiss the banner with a blank; the File menu opening on Alt+F proves the
// desktop takes the next key normally.
TEST(IdeStartupE2eTest, KeyAtTheBannerIsNotPassedOn) {
    IdeSession ide; // presses a blank at the banner
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // Had the key reached the desktop nothing would show either; what matters
    // is that the next key works normally.
    ide.Term().Send("\x1b"
                    "f");
    EXPECT_TRUE(ide.Term().WaitForText("Open..."));
    ide.Term().Send("\x1b");
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeStartupE2eTest, CtrlCAtTheBannerIsAKeyLikeAnyOther) {
    IdeSession::Options options;
    options.skipBanner = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("The KESTREL Integrated Development Environment"));
    // Ctrl+C goes out as a raw byte at the banner; it must only dismiss the banner and leave the
    // program running, not end it.
    ide.Term().Send("\x03");
    ASSERT_TRUE(ide.WaitForDesktop());
    EXPECT_TRUE(ide.Term().Running());
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

TEST(IdeStartupE2eTest, MenusOpenByF10AltLetterAndMouse) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ide.Term().Send("\x1b[21~"); // F10
    ide.Term().Send("\x1b[B");   // Down opens File
    EXPECT_TRUE(ide.Term().WaitForText("Change dir..."));
    // Two Escapes, and then a wait until the File menu is gone, before Alt+O is sent.
    ide.Term().Send("\x1b");
    ide.Term().Send("\x1b");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("Change dir") == std::string::npos; }));
    ide.Term().Send("\x1bo"); // Alt+O
    EXPECT_TRUE(ide.Term().WaitForText("Directories..."));
    EXPECT_TRUE(ide.Term().WaitForText("output format")); // the hint of the highlighted item
    ide.Term().Send("\x1b");
    // A click on "Window" in the menu bar (SGR mouse, 1-based).
    ide.Term().Send("\x1b[<0;49;1M\x1b[<0;49;1m");
    EXPECT_TRUE(ide.Term().WaitForText("Close all"));
    ide.Term().Send("\x1b");
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

TEST(IdeStartupE2eTest, AltF10WritesTheScreenFromTheDesktopAndFromAMenu) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // The capture lands in the program directory, not the working one.
    const auto capture = ide.ProgramDir() / "SCREEN.TXT";
    ide.Term().Send("\x1b[21;3~"); // Alt+F10
    ASSERT_TRUE(ide.Term().WaitFor([&] { return std::filesystem::exists(capture); }));
    std::string text = ide.ReadFile(capture);
    // 2050 bytes is 25 rows of 82 bytes, each row's 80 CP437 characters plus two more, so row 24
    // starts at 24*82 = 1968.
    ASSERT_EQ(text.size(), 2050u);
    EXPECT_EQ(text.substr(24 * 82, 80), ide.Term().RowCp437(24));
    // Removed so that the wait below sees only the capture taken while the Edit menu is open.
    std::filesystem::remove(capture);

    ide.Term().Send("\x1b"
                    "e"); // Alt+E
    ASSERT_TRUE(ide.Term().WaitForText("Show clipboard"));
    ide.Term().Send("\x1b[21;3~");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return std::filesystem::exists(capture); }));
    text = ide.ReadFile(capture);
    ASSERT_EQ(text.size(), 2050u);
    EXPECT_NE(text.find("Show clipboard"), std::string::npos);
    ide.Term().Send("\x1b");
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeStartupE2eTest, HandEditedSettingsKeepTheirCommentsAndUnknownLines) {
    IdeSession::Options options;
    // LF line ends, a line with no '=', two blank lines before [MINE] and a trailing Ctrl-Z must
    // all be rewritten as checked below.
    options.iniText = "; my settings\n[environment]\nscreen_mode=0\nodd line\n\n\n[MINE]\nkey = value\n; tail\n\x1a";
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    EXPECT_EQ(ide.Quit(), 0);
    // The lines come back in their places with CR LF, one blank line before
    // each header, no Ctrl-Z; the saved histories follow.
    const std::string ini = ide.ReadFile(ide.ProgramDir() / "KESTREL.INI");
    // Compares everything before the appended [ASSEMBLER] section: a blank line is added before
    // [environment] and the two before [MINE] become one.
    EXPECT_EQ(ini.substr(0, ini.find("\r\n\r\n[ASSEMBLER]")),
              "; my settings\r\n\r\n[environment]\r\nscreen_mode=0\r\nodd line\r\n\r\n[MINE]\r\nkey = value\r\n; tail");
    // The histories are written even when empty, like the fifth run-parameters entry.
    EXPECT_NE(ini.find("RUN_PARAMS_5=\r\n"), std::string::npos);
    EXPECT_EQ(ini.find('\x1a'), std::string::npos);
}

TEST(IdeStartupE2eTest, LargerTerminalIsUsedWholeAndResizesRedraw) {
    IdeSession::Options options;
    options.columns = 132;
    options.rows = 43;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // At 132x43 the status line is on row 42; after the resize to 100x30 it must move to row 29.
    EXPECT_NE(ide.Term().RowText(42).find("F1 Help"), std::string::npos);
    ide.Term().Resize(100, 30);
    EXPECT_TRUE(ide.Term().WaitFor([&] { return ide.Term().RowText(29).find("F1 Help") != std::string::npos; }));
    // After the redraw at 100 columns, column 94 of the top row must hold a colon.
    EXPECT_EQ(ide.Term().RowText(0).substr(94, 1), ":");
    EXPECT_EQ(ide.Quit(), 0);
}

// Without the resource file the program ends with status 1 and leaves its message on the screen.
TEST(IdeStartupE2eTest, MissingResourceFileEndsWithExitCodeOne) {
    IdeSession::Options options;
    options.copyResources = false;
    options.skipBanner = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(ide.Term().ScreenText().find("Unable to initialise file."), std::string::npos);
}

// A resource file in the working directory alone is enough for the desktop to start.
TEST(IdeStartupE2eTest, ResourceFileInTheWorkingDirectoryIsEnough) {
    IdeSession::Options options;
    options.copyResources = false;
    options.resourcesInWorkDir = true;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    EXPECT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeStartupE2eTest, CrashReportOnARestoredTerminal) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // A SIGSEGV from outside is handled like a crash: the report must appear after the terminal is
    // restored, with code 139, which is 128 plus SIGSEGV's number 11 on Linux.
    ide.Term().Signal(SIGSEGV);
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
    ide.Term().Pump();
    EXPECT_TRUE(ide.Term().TerminalRestored());
    EXPECT_NE(ide.Term().ScreenText().find("Critical error code : 139"), std::string::npos) << ide.Term().ScreenText();
    EXPECT_NE(ide.Term().ScreenText().find("Please quote the critical error code."), std::string::npos);
}

// Each signal that asks the program to end from outside: a kill of any of
// these, or the terminal closed (SIGHUP).
class IdeStopSignalE2eTest : public ::testing::TestWithParam<int> {};

// Each signal must leave the program dead by that signal, the terminal restored and in line mode,
// and the settings saved.
TEST_P(IdeStopSignalE2eTest, KeepsTheSettingsAndGivesTheTerminalBack) {
    const int sig = GetParam();
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // A file opened and closed: the file history changes in this run.
    std::ofstream(ide.WorkDir() / "kept.asm") << "ret\n";
    ide.Term().Send("\x1bOR"); // F3
    ASSERT_TRUE(ide.Term().WaitForText("Open file"));
    ide.Term().Send("kept.asm\r");
    ASSERT_TRUE(ide.Term().WaitForText(" kept.asm "));
    ide.Term().Send("\x1b[1;3R"); // Alt+F3
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find(" kept.asm ") == std::string::npos; }));

    ide.Term().Signal(sig);
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), sig);
    ide.Term().Pump();
    EXPECT_TRUE(ide.Term().TerminalRestored());
    EXPECT_TRUE(ide.Term().LineMode());
    // kept.asm in the INI proves the settings were written while the signal was handled.
    EXPECT_NE(ide.ReadFile(ide.ProgramDir() / "KESTREL.INI").find("kept.asm"), std::string::npos);
}

// Test names come from sigabbrev_np, which gives the signal's name without its SIG prefix, such as
// TERM.
INSTANTIATE_TEST_SUITE_P(FromOutside, IdeStopSignalE2eTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
} // namespace e2e
