// The IDE ends when asked from outside or when its terminal is lost, whatever
// it is doing: idle, assembling, running a program, in the DOS shell, or
// waiting for a key after a program. It keeps its settings and leaves no child behind.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>

#include "support/ide_session.hpp"
#include "support/terminal/process_tree.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

enum class Away { Idle, Assembling, ProgramRuns, KeyWait, DosShell };

// An assembler that says it started and then never ends by itself.
constexpr const char* kEndlessAssembler = "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\nexec sleep 1000\n";

enum class Ending {
    Kill,         // a signal from outside
    HangUp,       // the terminal window closed: nothing is sent to the program
    LeaderHangUp, // the terminal closed while the program leads its session: a SIGHUP
};

struct AwayCase {
    const char* name;
    Away away;
    Ending ending;
    int signal = SIGHUP; // the one sent (Kill), and the one the program ends by

    friend void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }
};

class IdeEndWhileAwayE2eTest : public ::testing::TestWithParam<AwayCase> {
protected:
    void SetUp() override {
        const Away away = GetParam().away;
        if (away != Away::ProgramRuns && away != Away::KeyWait) return;
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        if (!std::filesystem::exists(BuiltProgramDir() / "kestrel-dos")) GTEST_SKIP() << "kestrel-dos is not built";
    }

    // Opens a source written into the working directory (F3).
    static void Open(IdeSession& ide, const std::string& name, const std::string& text) {
        std::ofstream(ide.WorkDir() / name, std::ios::binary) << text;
        ide.Term().Send("\x1bOR");
        ASSERT_TRUE(ide.Term().WaitForText("Open file"));
        ide.Term().Send(name + "\r");
        ASSERT_TRUE(ide.Term().WaitForText(" " + name + " "));
    }

    // A file opened and closed, so that the settings of this run differ
    // from the ones it started with.
    static void ChangeTheFileHistory(IdeSession& ide) {
        Open(ide, "kept.asm", "ret\n");
        ide.Term().Send("\x1b[1;3R"); // Alt+F3
        ASSERT_TRUE(ide.Term().WaitFor([&] { return !ide.Term().Screen().Contains(" kept.asm "); }));
    }

    static void GoAway(IdeSession& ide, Away away) {
        switch (away) {
        case Away::Idle: break;
        case Away::Assembling:
            std::filesystem::permissions(ide.ProgramDir() / "nasm", std::filesystem::perms::owner_all);
            Open(ide, "slow.asm", "org 100h\nret\n");
            ide.Term().Send("\x1b[20;3~"); // Alt+F9
            ASSERT_TRUE(ide.Term().WaitFor([&] { return std::filesystem::exists(ide.ProgramDir() / "started"); }));
            break;
        case Away::ProgramRuns:
            Open(ide, "loop.asm", "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\ncli\njmp $\nmsg db 'loo', 'ping$'\n");
            ide.Term().Send("\x1b[20;5~"); // Ctrl+F9
            ASSERT_TRUE(ide.Term().WaitForText("looping"));
            break;
        case Away::KeyWait:
            Open(ide, "done.asm", "org 100h\nret\n");
            ide.Term().Send("\x1b[20;5~");
            ASSERT_TRUE(ide.Term().WaitForText("Press any key to continue..."));
            break;
        case Away::DosShell:
            ide.Term().Send("\x1b"
                            "f"); // Alt+F, DOS shell
            ASSERT_TRUE(ide.Term().WaitForText("Reopen"));
            ide.Term().Send("d");
            ASSERT_TRUE(ide.Term().WaitForText("DOS Shell."));
            break;
        }
    }
};

TEST_P(IdeEndWhileAwayE2eTest, EndsKeepingTheSettingsAndLeavesNoChild) {
    const AwayCase& c = GetParam();
    IdeSession::Options options;
    options.standInShell = c.ending == Ending::HangUp;
    options.environment = {{"SHELL", "/bin/sh"}};
    if (c.away == Away::Assembling) options.programFiles = {{"nasm", kEndlessAssembler}};
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.WaitForDesktop());
    ChangeTheFileHistory(ide);
    GoAway(ide, c.away);
    if (HasFatalFailure()) return;
    const std::vector<pid_t> children = DescendantsOf(ide.Term().Pid());

    if (c.ending == Ending::Kill)
        ide.Term().Signal(c.signal);
    else
        ide.Term().HangUp();
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), c.signal);
    if (c.ending == Ending::Kill) {
        EXPECT_TRUE(ide.Term().TerminalRestored());
        EXPECT_TRUE(ide.Term().LineMode());
    }
    EXPECT_NE(ide.ReadFile(ide.ProgramDir() / "KESTREL.INI").find("kept.asm"), std::string::npos);
    for (const pid_t child : children) EXPECT_FALSE(ProcessAlive(child)) << "child " << child;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdeEndWhileAwayE2eTest,
    ::testing::Values(AwayCase{"SigtermWhileAssembling", Away::Assembling, Ending::Kill, SIGTERM},
                      AwayCase{"HangUpWhileAssembling", Away::Assembling, Ending::HangUp},
                      AwayCase{"SigtermWhileAProgramRuns", Away::ProgramRuns, Ending::Kill, SIGTERM},
                      AwayCase{"SigtermInTheKeyWait", Away::KeyWait, Ending::Kill, SIGTERM},
                      AwayCase{"SigtermInTheDosShell", Away::DosShell, Ending::Kill, SIGTERM},
                      AwayCase{"SigintWhileAProgramRuns", Away::ProgramRuns, Ending::Kill, SIGINT},
                      AwayCase{"HangUpWhileIdle", Away::Idle, Ending::HangUp},
                      AwayCase{"HangUpWhileAProgramRuns", Away::ProgramRuns, Ending::HangUp},
                      AwayCase{"HangUpInTheKeyWait", Away::KeyWait, Ending::HangUp},
                      AwayCase{"HangUpInTheDosShell", Away::DosShell, Ending::HangUp},
                      AwayCase{"LeaderHangUpWhileAProgramRuns", Away::ProgramRuns, Ending::LeaderHangUp}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
