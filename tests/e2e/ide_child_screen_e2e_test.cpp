// Each program started from the IDE finds a clean screen with the cursor at
// the top left, whatever the program before it left on the terminal.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ide_session.hpp"
#include "support/terminal/run_command.hpp"

namespace e2e {
namespace {

class IdeChildScreenE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramInPath("nasm")) GTEST_SKIP() << "nasm is not installed";
        if (!std::filesystem::exists(BuiltProgramDir() / "kestrel-dos")) GTEST_SKIP() << "kestrel-dos is not built";
    }
    // Opens a source written into the working directory (F3), runs it
    // (Ctrl+F9) and waits for its last output and the key prompt after it.
    // The prompt alone could still be the one of the run before, on the
    // screen for a moment between the IDE's screen going and the clearing.
    void OpenAndRun(IdeSession& ide, const std::string& name, const std::string& text, const std::string& output) {
        std::ofstream(ide.WorkDir() / name, std::ios::binary) << text;
        ide.Term().Send("\x1bOR");
        ASSERT_TRUE(ide.Term().WaitForText("Open file"));
        ide.Term().Send(name + "\r");
        ASSERT_TRUE(ide.Term().WaitForText(" " + name + " "));
        ide.Term().Send("\x1b[20;5~");
        ASSERT_TRUE(ide.Term().WaitForText(output)) << ide.Term().ScreenText();
        ASSERT_TRUE(ide.Term().WaitForText("Press any key to continue...")) << ide.Term().ScreenText();
    }
};

// A program that prints its lines and ends. Each line is split in two in
// the source, so that only the running program shows it whole.
std::string Printing(const std::vector<std::string>& lines) {
    std::string text = "org 100h\nmov ah, 9\nmov dx, msg\nint 21h\nret\nmsg db ";
    for (const std::string& line : lines) {
        const size_t half = line.size() / 2;
        text += "'" + line.substr(0, half) + "', '" + line.substr(half) + "', 13, 10, ";
    }
    return text + "'$'\n";
}

TEST_F(IdeChildScreenE2eTest, TheSecondRunDoesNotLandInThePictureOfTheFirst) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    // The first program leaves a picture of several lines.
    OpenAndRun(ide, "picture.asm", Printing({"PICTURE LINE 1", "PICTURE LINE 2", "PICTURE LINE 3"}), "PICTURE LINE 3");
    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));

    OpenAndRun(ide, "second.asm", Printing({"second run"}), "second run");
    const auto& screen = ide.Term().Screen();
    EXPECT_EQ(ide.Term().RowText(0).rfind("second run", 0), 0u) << ide.Term().ScreenText();
    EXPECT_EQ(ide.Term().RowText(1).rfind("Press any key to continue...", 0), 0u) << ide.Term().ScreenText();
    EXPECT_FALSE(screen.Contains("PICTURE")) << ide.Term().ScreenText();
    for (int row = 2; row < screen.Rows(); ++row)
        EXPECT_EQ(ide.Term().RowText(row).find_first_not_of(' '), std::string::npos) << "row " << row;
    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help"));
    EXPECT_EQ(ide.Quit(), 0);
}

} // namespace
} // namespace e2e
