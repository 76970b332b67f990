// The command line of the real program: the files it opens at start, their
// lines, and the answers it gives without starting (help, version, errors).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

// Full path of the built program, used as argv[0] for runs outside the session.
std::string Kestrel() { return (BuiltProgramDir() / "kestrel").string(); }

// Checks the screen once, as it is now, without waiting.
bool Shows(IdeSession& ide, std::string_view text) { return ide.Term().ScreenText().find(text) != std::string::npos; }

// Closes the front window (Alt+F3) and waits until its title is gone.
bool CloseFrontWindow(IdeSession& ide, std::string_view title) {
    ide.Term().Send("\x1b[1;3R");
    // Returns false if the title is still on screen when the wait gives up.
    return ide.Term().WaitFor([&] { return !Shows(ide, title); });
}

TEST(IdeCommandLineE2eTest, FilesOpenInOrderWithTheLastInFront) {
    IdeSession::Options options;
    options.workFiles = {{"a.asm", "; the first file\n"}, {"b.asm", "; the second file\n"}};
    options.arguments = {"a.asm", "b.asm"};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText(" b.asm "));
    ASSERT_TRUE(ide.Term().WaitForText("; the second file"));
    EXPECT_FALSE(Shows(ide, "; the first file"));
    ASSERT_TRUE(CloseFrontWindow(ide, " b.asm "));
    EXPECT_TRUE(ide.Term().WaitForText(" a.asm "));
    EXPECT_TRUE(ide.Term().WaitForText("; the first file"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeCommandLineE2eTest, NewFilesOpenEmptyWithoutBannerAndTheFirstSaveCreatesThem) {
    IdeSession::Options options;
    options.arguments = {"--no-banner", "never.asm", "new.asm"};
    // skipBanner is false so the session does not dismiss a banner itself; the whole output is
    // then checked for the version text.
    options.skipBanner = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.WaitForDesktop());
    ASSERT_TRUE(ide.Term().WaitForText(" new.asm "));
    EXPECT_EQ(ide.Term().Output().find("KESTREL version"), std::string::npos);
    EXPECT_FALSE(Shows(ide, "Error"));
    const auto file = ide.WorkDir() / "new.asm";
    // A file named on the command line that does not exist opens as an empty window without any
    // error, and it is created only by the first save.
    EXPECT_FALSE(std::filesystem::exists(file));

    ide.Term().Send("mov ax, 1");
    ASSERT_TRUE(ide.Term().WaitForText("mov ax, 1"));
    ide.Term().Send("\x1bOQ"); // F2
    // The saved file holds exactly the typed text, with no line end added.
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.ReadFile(file) == "mov ax, 1"; })) << ide.ReadFile(file);
    ASSERT_TRUE(CloseFrontWindow(ide, " new.asm "));
    // The other one is closed unsaved: no file, and nothing to reopen.
    ASSERT_TRUE(CloseFrontWindow(ide, " never.asm "));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_FALSE(std::filesystem::exists(ide.WorkDir() / "never.asm"));
    // After the quit, the settings file in the program directory lists the file that was saved but
    // not the one that never was.
    const std::string ini = ide.ReadFile(ide.ProgramDir() / "KESTREL.INI");
    EXPECT_NE(ini.find("new.asm"), std::string::npos);
    EXPECT_EQ(ini.find("never.asm"), std::string::npos);
}

TEST(IdeCommandLineE2eTest, LineNumbersPutTheCaretOnTheirLines) {
    std::string tenLines;
    for (int n = 1; n <= 10; ++n) tenLines += "; line " + std::to_string(n) + "\n";
    IdeSession::Options options;
    options.workFiles = {{"a.asm", tenLines}, {"b.asm", tenLines}, {"c.asm", tenLines}};
    // Past the end means the last line: the empty one after the last line end.
    options.arguments = {"+3", "a.asm", "+99999999999", "b.asm", "c.asm"};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText(" c.asm "));
    EXPECT_TRUE(ide.Term().WaitForText(" 1:1 "));
    ASSERT_TRUE(CloseFrontWindow(ide, " c.asm "));
    EXPECT_TRUE(ide.Term().WaitForText(" 11:1 "));
    ASSERT_TRUE(CloseFrontWindow(ide, " b.asm "));
    EXPECT_TRUE(ide.Term().WaitForText(" 3:1 "));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeCommandLineE2eTest, OddNamesOpenAfterTheEndOfOptions) {
    IdeSession::Options options;
    options.workFiles = {{"grüße welt.asm", "; with a space and umlauts\n"}, {"-dash.asm", "; a leading dash\n"}};
    // Everything after "--" counts as a file name, so "-dash.asm" opens instead of being read as
    // an option.
    options.arguments = {"--", "-dash.asm", "grüße welt.asm"};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText(" grüße welt.asm "));
    EXPECT_TRUE(ide.Term().WaitForText("; with a space and umlauts"));
    ASSERT_TRUE(CloseFrontWindow(ide, " grüße welt.asm "));
    EXPECT_TRUE(ide.Term().WaitForText(" -dash.asm "));
    EXPECT_TRUE(ide.Term().WaitForText("; a leading dash"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeCommandLineE2eTest, FilesThatCannotBeOpenedAreToldInMessageBoxes) {
    IdeSession::Options options;
    options.workFiles = {{"big.asm", std::string(70000, ';')}, {"ok.asm", "; fine\n"}};
    // The working directory itself is a directory, not a file.
    options.arguments = {"--no-banner", ".", "big.asm", "ok.asm"};
    options.skipBanner = false;
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // Over the desktop, once it is up.
    ASSERT_TRUE(ide.Term().WaitForText("Error reading file"));
    EXPECT_TRUE(ide.WaitForDesktop());
    ide.Term().Send("\r");
    ASSERT_TRUE(ide.Term().WaitForText("Not enough memory for this")) << ide.Term().ScreenText();
    ide.Term().Send("\r");
    ASSERT_TRUE(ide.Term().WaitForText("; fine"));
    EXPECT_FALSE(Shows(ide, " big.asm "));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

// What a program run with pipes on all three standard streams wrote.
struct Answered {
    // Stays -1 when the pipes cannot be made, the fork fails, or the program does not exit
    // normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with standard input from /dev/null and its two outputs
// on pipes of their own, in a program directory with nothing in it.
Answered RunWithoutATerminal(const std::vector<std::string>& arguments, const std::filesystem::path& home) {
    // The program path goes first, followed by the arguments; pointers points into argv's strings,
    // so argv has to outlive execv, and the list ends with nullptr as execv requires.
    std::vector<std::string> argv = {Kestrel()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& s : argv) pointers.push_back(s.data());
    pointers.push_back(nullptr);

    Answered answered;
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    // With O_CLOEXEC, the pipe descriptors close at exec. The copies that dup2 makes on the
    // standard streams do not carry the flag, so the program keeps only its three standard
    // streams.
    if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) return answered;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child, only the three standard streams, the environment and the directory are set
        // before exec. A failed chdir exits with 126 and a failed exec with 127, both through
        // _exit, so nothing of the parent's process state is flushed or run.
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::setenv("KESTREL_HOME", home.c_str(), 1);
        if (::chdir(home.c_str()) != 0) ::_exit(126);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    std::array<pollfd, 2> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
    std::array<std::string*, 2> into{&answered.out, &answered.err};
    int open = 2;
    // Runs until both streams are closed. A poll error, or 10 seconds without any event, also ends
    // the loop.
    while (open > 0 && ::poll(fds.data(), fds.size(), 10000) > 0) {
        for (size_t i = 0; i < fds.size(); ++i) {
            // Closed streams get -1, which poll ignores and this check skips.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            // A read of 0 (end of file) or an error both close that stream.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Closes whatever is still open after a timeout or a poll error.
    for (const pollfd& p : fds)
        if (p.fd >= 0) ::close(p.fd);
    int status = 0;
    // Only a normal exit sets exitCode; a fork failure or death by a signal leaves it at -1.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) answered.exitCode = WEXITSTATUS(status);
    return answered;
}

// One console answer: name becomes the test's name suffix, out and err are prefixes the streams
// must start with, and an empty prefix means that stream must stay empty.
struct ConsoleCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* out; // the start of what standard output gets
    const char* err; // the start of what standard error gets
};

class IdeCommandLineConsoleE2eTest : public ::testing::TestWithParam<ConsoleCase> {};

// No terminal, no resource file, no settings: none of them is needed, and
// the empty program directory stays empty.
TEST_P(IdeCommandLineConsoleE2eTest, AnswersOnTheRightStreamWithoutTouchingAnything) {
    const ConsoleCase& c = GetParam();
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-cmdline-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path home = pattern;

    const Answered answered = RunWithoutATerminal(c.arguments, home);
    EXPECT_EQ(answered.exitCode, c.exitCode) << answered.out << answered.err;
    // rfind(prefix, 0) == 0 is a starts-with check.
    EXPECT_EQ(answered.out.rfind(c.out, 0), 0u) << answered.out;
    EXPECT_EQ(answered.err.rfind(c.err, 0), 0u) << answered.err;
    EXPECT_EQ(answered.out.empty(), std::string_view(c.out).empty());
    EXPECT_EQ(answered.err.empty(), std::string_view(c.err).empty());
    // Neither stream may hold an Escape byte, so no terminal control sequence was written.
    EXPECT_EQ((answered.out + answered.err).find('\x1b'), std::string::npos);
    // Nothing was created in the program directory, such as a settings file.
    EXPECT_TRUE(std::filesystem::is_empty(home));
    std::filesystem::remove_all(home);
}

// The last argument names each instance after its case, for example
// Answers/IdeCommandLineConsoleE2eTest.Help.
INSTANTIATE_TEST_SUITE_P(
    Answers, IdeCommandLineConsoleE2eTest,
    ::testing::Values(
        ConsoleCase{"Help", {"--help"}, 0, "Usage: kestrel [OPTION]... [+N] [FILE]...\n", ""},
        ConsoleCase{"ShortHelpAfterAFile", {"a.asm", "-h"}, 0, "Usage: kestrel", ""},
        ConsoleCase{"Version", {"--version"}, 0, "KESTREL version 1.1\n", ""},
        ConsoleCase{"UnknownOption", {"--bogus"}, 2, "", "kestrel: unknown option '--bogus'\nUsage: kestrel"},
        ConsoleCase{"LineWithoutAFile", {"a.asm", "+3"}, 2, "", "kestrel: '+3' is not followed by a FILE\n"}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.name); });

// On a terminal the answer is the text alone, and the terminal keeps its modes.
TEST(IdeCommandLineTerminalE2eTest, VersionOnATerminalWritesTheLineAndLeavesTheModes) {
    PtyOptions pty;
    pty.argv = {Kestrel(), "--version"};
    // KESTREL_HOME points at a directory that does not exist, so --version must answer without a
    // program directory.
    pty.environment = {{"KESTREL_HOME", "/nonexistent"}};
    std::string error;
    auto term = PtyTerminal::Start(pty, &error);
    ASSERT_NE(term, nullptr) << error;
    EXPECT_EQ(term->WaitForExitCode(), 0);
    term->Pump();
    // The output is the single line and nothing else; its \r\n comes from the terminal's line-end
    // translation.
    EXPECT_EQ(term->Output(), "KESTREL version 1.1\r\n");
    // Only the four flag words are compared with the modes from before the start; the control
    // characters are not.
    const termios now = term->Modes();
    const termios& before = term->InitialModes();
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_cflag, before.c_cflag);
}

} // namespace
} // namespace e2e
