// The unsaved texts of a program that ended without closing its windows,
// offered again by the next start in the same program directory: the texts
// come back byte for byte, Delete removes them, a saved text leaves nothing,
// and a program that still runs keeps its own files.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF6 = "\x1b[17~";
constexpr const char* kAltD = "\x1b"
                              "d";
constexpr const char* kUntitledText = "org 100h";

std::vector<fs::path> RecoveryFiles(const fs::path& programDir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(programDir / "recovery", error))
        if (entry.path().extension() == ".rcv") files.push_back(entry.path());
    return files;
}

// 60 KB of source with CR LF line ends and a tab on every line.
std::string LongText() {
    std::string text;
    for (int n = 0; text.size() < 60 * 1024; ++n)
        text += "label" + std::to_string(n) + ":\tmov ax, " + std::to_string(n) + "\r\n";
    return text;
}

bool Shows(IdeSession& ide, std::string_view text) { return ide.Term().ScreenText().find(text) != std::string::npos; }

// Proves that the event loop takes keys, with no dialog in the way: the File menu opens and closes.
bool DesktopTakesKeys(IdeSession& ide) {
    ide.Term().Send("\x1b"
                    "f");
    if (!ide.Term().WaitForText("Save all")) return false;
    ide.Term().Send("\x1b");
    return ide.Term().WaitFor([&] { return !Shows(ide, "Save all"); });
}

enum class End { KillAfterTheFilesAreWritten, HangUpAtOnce };

struct Edited {
    std::unique_ptr<IdeSession> session;
    std::string longText; // what the named window holds
};

// big.asm from the command line and a blank window, both typed into, then
// the program ended as asked.
Edited EditTwoWindowsAndEnd(End end) {
    Edited edited;
    const std::string original = LongText();
    IdeSession::Options options;
    options.workFiles = {{"big.asm", original}};
    options.arguments = {"big.asm"};
    edited.session = std::make_unique<IdeSession>(options);
    IdeSession& ide = *edited.session;
    if (!ide.Started()) return edited;
    EXPECT_TRUE(ide.Term().WaitForText("label0:"));
    ide.Term().Send("x");
    EXPECT_TRUE(ide.Term().WaitForText("xlabel0:"));
    edited.longText = "x" + original;

    ide.Term().Send("\x1b"
                    "f");
    EXPECT_TRUE(ide.Term().WaitForText("Save all"));
    ide.Term().Send("n");
    EXPECT_TRUE(ide.Term().WaitForText("Blank file"));
    ide.Term().Send("b");
    EXPECT_TRUE(ide.Term().WaitForText("Untitled"));
    ide.Term().Send(kUntitledText);
    EXPECT_TRUE(ide.Term().WaitForText(kUntitledText));

    if (end == End::KillAfterTheFilesAreWritten) {
        EXPECT_TRUE(ide.Term().WaitFor([&] {
            const std::vector<fs::path> files = RecoveryFiles(ide.ProgramDir());
            if (files.size() != 2) return false;
            std::string both;
            for (const fs::path& file : files) both += ide.ReadFile(file);
            return both.find(kUntitledText) != std::string::npos && both.find("xlabel0:") != std::string::npos;
        })) << "the recovery files were not written";
        ide.Term().Signal(SIGKILL);
    } else {
        ide.Term().Signal(SIGHUP);
    }
    EXPECT_TRUE(ide.Term().WaitForExit().has_value());
    EXPECT_EQ(RecoveryFiles(ide.ProgramDir()).size(), 2u);
    return edited;
}

IdeSession::Options Again(const IdeSession& first) {
    IdeSession::Options again;
    again.reuseProgramDir = first.ProgramDir();
    again.reuseWorkDir = first.WorkDir();
    return again;
}

// The title on the top frame row of the front window (the windows fill the desktop alike).
bool FrontWindowIs(IdeSession& ide, std::string_view title) {
    return ide.Term().RowText(2).find(title) != std::string::npos;
}

// Saves the front window: big.asm under its name, the untitled one as untitled.asm.
bool SaveFrontWindow(IdeSession& ide, const fs::path& named, const std::string& namedText) {
    if (!ide.Term().WaitFor([&] { return FrontWindowIs(ide, " big.asm ") || FrontWindowIs(ide, " Untitled "); }))
        return false;
    if (FrontWindowIs(ide, " big.asm ")) {
        ide.Term().Send(kF2);
        return ide.Term().WaitFor([&] { return ide.ReadFile(named) == namedText; });
    }
    ide.Term().Send(kF2);
    if (!ide.Term().WaitForText("Save file as")) return false;
    ide.Term().Send("untitled.asm\r");
    return ide.Term().WaitFor([&] { return FrontWindowIs(ide, " untitled.asm "); });
}

class IdeRecoveryRestartE2eTest : public ::testing::TestWithParam<End> {};

TEST_P(IdeRecoveryRestartE2eTest, TheNextStartListsBothTextsAndRecoversThemByteForByte) {
    const Edited edited = EditTwoWindowsAndEnd(GetParam());
    ASSERT_TRUE(edited.session && edited.session->Started());
    const IdeSession& first = *edited.session;
    const fs::path big = first.WorkDir() / "big.asm";
    ASSERT_EQ(first.ReadFile(big), LongText()) << "the original file is untouched";

    IdeSession ide(Again(first));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("Recover Unsaved Files")) << ide.Term().ScreenText();
    EXPECT_TRUE(ide.Term().WaitForText("big.asm"));
    EXPECT_TRUE(ide.Term().WaitForText("Untitled"));
    EXPECT_TRUE(Shows(ide, std::to_string(edited.longText.size()) + " bytes")) << ide.Term().ScreenText();
    ide.Term().Send("\r");
    ide.Term().Send("\r");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return !Shows(ide, "Recover Unsaved Files"); }));
    // Each recovered window took its file over: still two, none left behind.
    EXPECT_EQ(RecoveryFiles(ide.ProgramDir()).size(), 2u);

    const bool bigInFront = FrontWindowIs(ide, " big.asm ");
    ASSERT_TRUE(SaveFrontWindow(ide, big, edited.longText)) << ide.Term().ScreenText();
    ide.Term().Send(kF6);
    ASSERT_TRUE(ide.Term().WaitFor([&] { return FrontWindowIs(ide, bigInFront ? " Untitled " : " big.asm "); }))
        << ide.Term().ScreenText();
    ASSERT_TRUE(SaveFrontWindow(ide, big, edited.longText)) << ide.Term().ScreenText();
    EXPECT_EQ(ide.ReadFile(big), edited.longText);
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "untitled.asm"), kUntitledText);
    ASSERT_TRUE(ide.Term().WaitFor([&] { return RecoveryFiles(ide.ProgramDir()).empty(); }));
    EXPECT_EQ(ide.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, IdeRecoveryRestartE2eTest,
                         ::testing::Values(End::KillAfterTheFilesAreWritten, End::HangUpAtOnce),
                         [](const ::testing::TestParamInfo<End>& info) {
                             return std::string(info.param == End::HangUpAtOnce ? "HangUp" : "Kill");
                         });

TEST(IdeRecoveryRestartE2eTest, DeleteRemovesTheFiles) {
    const Edited edited = EditTwoWindowsAndEnd(End::KillAfterTheFilesAreWritten);
    ASSERT_TRUE(edited.session && edited.session->Started());
    IdeSession ide(Again(*edited.session));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("Recover Unsaved Files"));
    ide.Term().Send(kAltD);
    ide.Term().Send(kAltD);
    ASSERT_TRUE(ide.Term().WaitFor([&] { return !Shows(ide, "Recover Unsaved Files"); }));
    EXPECT_TRUE(RecoveryFiles(ide.ProgramDir()).empty());
    EXPECT_FALSE(Shows(ide, "Untitled"));
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_EQ(ide.ReadFile(ide.WorkDir() / "big.asm"), LongText());
}

// A session on kept.asm ("ret"), started with the file on its command line.
IdeSession::Options KeptFile() {
    IdeSession::Options options;
    options.workFiles = {{"kept.asm", "ret\n"}};
    options.arguments = {"kept.asm"};
    return options;
}

// Types one key into kept.asm and waits until its text is in a recovery file.
void ChangeUntilKept(IdeSession& ide) {
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    ASSERT_TRUE(ide.Term().WaitForText("ret"));
    ide.Term().Send("x");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return !RecoveryFiles(ide.ProgramDir()).empty(); }));
}

TEST(IdeRecoveryRestartE2eTest, ASavedTextLeavesNothingToRecover) {
    IdeSession first(KeptFile());
    ASSERT_NO_FATAL_FAILURE(ChangeUntilKept(first));
    first.Term().Send(kF2);
    ASSERT_TRUE(first.Term().WaitFor([&] { return first.ReadFile(first.WorkDir() / "kept.asm") == "xret\n"; }));
    ASSERT_TRUE(first.Term().WaitFor([&] { return RecoveryFiles(first.ProgramDir()).empty(); }));
    first.Term().Signal(SIGKILL);
    ASSERT_TRUE(first.Term().WaitForExit().has_value());

    IdeSession ide(Again(first));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    EXPECT_TRUE(DesktopTakesKeys(ide)) << ide.Term().ScreenText();
    EXPECT_FALSE(Shows(ide, "Recover Unsaved Files"));
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeRecoveryRestartE2eTest, AProgramStillRunningKeepsItsFilesToItself) {
    IdeSession first(KeptFile());
    ASSERT_NO_FATAL_FAILURE(ChangeUntilKept(first));

    IdeSession second(Again(first));
    ASSERT_TRUE(second.Started()) << second.StartError();
    EXPECT_TRUE(DesktopTakesKeys(second)) << second.Term().ScreenText();
    EXPECT_FALSE(Shows(second, "Recover Unsaved Files"));
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_EQ(RecoveryFiles(first.ProgramDir()).size(), 1u) << "the running program's file stays";

    // Once the first program is gone, its text is offered.
    first.Term().Signal(SIGKILL);
    ASSERT_TRUE(first.Term().WaitForExit().has_value());
    IdeSession third(Again(first));
    ASSERT_TRUE(third.Started()) << third.StartError();
    EXPECT_TRUE(third.Term().WaitForText("Recover Unsaved Files")) << third.Term().ScreenText();
    EXPECT_TRUE(third.Term().WaitForText("kept.asm"));
    third.Term().Send("\x1b");
    ASSERT_TRUE(third.Term().WaitFor([&] { return !Shows(third, "Recover Unsaved Files"); }));
    EXPECT_EQ(third.Quit(), 0);
    EXPECT_EQ(RecoveryFiles(first.ProgramDir()).size(), 1u) << "Cancel keeps it for a later start";
}

} // namespace
} // namespace e2e
