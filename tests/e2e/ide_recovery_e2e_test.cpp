// The unsaved text of a source window survives the program's end from
// outside: a signal that asks it to end writes the recovery file at once,
// and a kill that cannot be caught finds the file the schedule wrote.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Collects the .rcv files in the program directory's recovery folder; the error_code overload
// makes a missing folder give an empty list instead of throwing.
std::vector<fs::path> RecoveryFiles(const IdeSession& ide) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ide.ProgramDir() / "recovery", error))
        if (entry.path().extension() == ".rcv") files.push_back(entry.path());
    return files;
}

// kept.asm holds "ret\n" with an LF line end and is named on the command line, so its window is
// already open when the desktop appears.
IdeSession::Options EditingKeptAsm() {
    IdeSession::Options options;
    options.workFiles = {{"kept.asm", "ret\n"}};
    options.arguments = {"kept.asm"};
    return options;
}

class IdeRecoveryOnSignalE2eTest : public ::testing::TestWithParam<int> {};

TEST_P(IdeRecoveryOnSignalE2eTest, WritesTheUnsavedTextAndEndsAsBefore) {
    const int sig = GetParam();
    IdeSession ide(EditingKeptAsm());
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("ret"));
    ide.Term().Send("x");
    ASSERT_TRUE(ide.Term().WaitForText("xret"));

    // The signal follows the keystroke at once, with no wait for a recovery file, so the file
    // found below must come from the handling of the signal itself rather than from the timed
    // write.
    ide.Term().Signal(sig);
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    // After writing the file the program must still die by the very signal it got, not exit
    // normally.
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), sig);
    ide.Term().Pump();
    EXPECT_TRUE(ide.Term().TerminalRestored());

    const std::vector<fs::path> files = RecoveryFiles(ide);
    ASSERT_EQ(files.size(), 1u);
    const std::string bytes = ide.ReadFile(files[0]);
    // The text is stored with CR LF although kept.asm uses LF, next to the source's full path,
    // while the source on disk stays unsaved.
    EXPECT_NE(bytes.find("xret\r\n"), std::string::npos);
    EXPECT_NE(bytes.find((ide.WorkDir() / "kept.asm").string()), std::string::npos);
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "kept.asm"), "ret\n");
}

INSTANTIATE_TEST_SUITE_P(FromOutside, IdeRecoveryOnSignalE2eTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(IdeRecoveryE2eTest, AKillFindsTheTextWrittenAfterTypingStopped) {
    IdeSession ide(EditingKeptAsm());
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("ret"));
    ide.Term().Send("x");
    // Waits for the timed write before SIGKILL, which cannot be caught, so the only file that can
    // exist is the one written while the program ran.
    ASSERT_TRUE(ide.Term().WaitFor([&] { return !RecoveryFiles(ide).empty(); }));

    ide.Term().Signal(SIGKILL);
    ASSERT_TRUE(ide.Term().WaitForExit().has_value());
    const std::vector<fs::path> files = RecoveryFiles(ide);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(ide.ReadFile(files[0]).find("xret\r\n"), std::string::npos);
}

TEST(IdeRecoveryE2eTest, QuittingWithoutSavingLeavesNoRecoveryFile) {
    IdeSession ide(EditingKeptAsm());
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("ret"));
    ide.Term().Send("x");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return !RecoveryFiles(ide).empty(); }));
    ide.Term().Send("\x1bx"); // Alt+X
    ASSERT_TRUE(ide.Term().WaitForText("Save"));
    ide.Term().Send("n");
    const auto status = ide.Term().WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(RecoveryFiles(ide).empty());
    // Checks the whole folder, not just .rcv files, so the discarded window leaves nothing else
    // behind there either.
    EXPECT_TRUE(fs::is_empty(ide.ProgramDir() / "recovery"));
}

} // namespace
} // namespace e2e
