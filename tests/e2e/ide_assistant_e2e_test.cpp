// A new program from the ASM Assistant, through the real terminal: the
// skeleton, a few lines of code, Save as, assembling with the real nasm and
// running the .COM program in the DOS machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

constexpr const char* kAltF = "\x1b"
                              "f";
constexpr const char* kAltS = "\x1b"
                              "s";
constexpr const char* kAltT = "\x1b"
                              "t";
constexpr const char* kAltD = "\x1b"
                              "d";
constexpr const char* kAltB = "\x1b"
                              "b";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kF2 = "\x1bOQ";
// A click (SGR mouse report) on the first text line of the source window.
constexpr const char* kClickOnTheSource = "\x1b[<0;40;3M\x1b[<0;40;3m";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kCtrlF9 = "\x1b[20;5~";

class IdeAssistantE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        if (!std::filesystem::exists(BuiltProgramDir() / "kestrel-dos")) GTEST_SKIP() << "kestrel-dos is not built";
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-new-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        projects_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!projects_.empty()) std::filesystem::remove_all(projects_, ec);
    }
    std::filesystem::path projects_;
};

TEST_F(IdeAssistantE2eTest, ANewComProgramFromTheAssistantAssemblesAndRuns) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();

    // File > New > ASM assistant; Next on the welcome page.
    term.Send(kAltF);
    ASSERT_TRUE(term.WaitForText("Reopen"));
    term.Send("na");
    ASSERT_TRUE(term.WaitForText("ASM Assistant 1/4"));
    term.Send("\r");
    // 16 bit stays; the start address 0100h for a .COM file.
    ASSERT_TRUE(term.WaitForText("ASM Assistant 2/4"));
    term.Send(kAltS);
    term.Send(kDown);
    term.Send("\r");
    // All three segments, by their hot keys.
    ASSERT_TRUE(term.WaitForText("ASM Assistant 3/4"));
    term.Send(kAltT);
    term.Send(kAltD);
    term.Send(kAltB);
    ASSERT_TRUE(term.WaitForText("[X] .bss"));
    term.Send("\r");
    ASSERT_TRUE(term.WaitForText("ASM Assistant 4/4"));
    term.Send("\r");
    ASSERT_TRUE(term.WaitForText("[SEGMENT .bss]"));
    EXPECT_TRUE(term.WaitForText("[ORG 0x0100]"));
    EXPECT_TRUE(term.WaitForText(" Untitled "));

    // The code goes below the .text line, six lines above the caret.
    for (int i = 0; i < 7; ++i) term.Send(kUp);
    term.Send(kEnd);
    term.Send("\rmov dl, '@'\rmov ah, 2\rint 21h\rmov ax, 4C00h\rint 21h");
    ASSERT_TRUE(term.WaitForText("mov ax, 4C00h"));

    // F2 on the untitled window asks for a name.
    const std::filesystem::path source = projects_ / "at.asm";
    term.Send(kF2);
    ASSERT_TRUE(term.WaitForText("Save file as"));
    term.Send(source.string() + "\r");
    ASSERT_TRUE(term.WaitFor([&] { return std::filesystem::exists(source); }));
    EXPECT_TRUE(term.WaitForText("at.asm "));
    const std::string saved = ide.ReadFile(source);
    EXPECT_NE(saved.find("[SEGMENT .text]\t\t;Main code segment\r\nmov dl, '@'\r\nmov ah, 2\r\n"), std::string::npos)
        << saved;

    // F9 assembles; the error window says all went well and takes the focus.
    term.Send(kF9);
    ASSERT_TRUE(term.WaitForText("No errors occurred.")) << term.ScreenText();
    EXPECT_TRUE(std::filesystem::exists(projects_ / "at.COM"));
    term.Send(kClickOnTheSource); // back to the source window

    term.Send(kCtrlF9);
    ASSERT_TRUE(term.WaitForText("Press any key to continue...")) << term.ScreenText();
    // The program's one character stands on the line before the message.
    int row = 0;
    while (row < 25 && term.RowText(row).find("Press any key") == std::string::npos) ++row;
    ASSERT_GT(row, 0);
    EXPECT_NE(term.RowText(row - 1).find('@'), std::string::npos) << term.ScreenText();
    term.Send(" ");
    ASSERT_TRUE(term.WaitForText("F1 Help"));
    EXPECT_EQ(ide.Quit(), 0);
}

} // namespace
} // namespace e2e
