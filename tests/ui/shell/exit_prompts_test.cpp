// Leaving with modified windows: every question about saving is asked once,
// the answers are followed file by file, and the program still ends normally
// with its settings written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

TEST(ExitPromptsTest, SixModifiedWindowsSaveExactlyTheFilesAnsweredYes) {
    UiHarness ui;
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(ui.ProgramDir() / ("f" + std::to_string(i) + ".asm"));
        WriteFile(files.back(), "ret\r\n");
    }
    ui.Start();
    for (const auto& f : files)
        ui.Then([&ui, f] {
            ASSERT_NE(OpenSourceWindow(ui.App(), f.string()), nullptr);
            ui.Type("x");
        });
    ui.Then([&ui] { ui.Press(tv::kbAltX); });
    // The front window (the last opened) is asked first.
    std::vector<std::string> asked;
    for (int i = 0; i < 6; ++i)
        ui.Then([&ui, &asked, i] {
            ASSERT_TRUE(ui.ScreenContains("been modified. Save?")) << ui.Screen().ScreenText();
            for (int k = 0; k < 6; ++k)
                if (ui.ScreenContains("f" + std::to_string(k) + ".asm has")) asked.push_back(std::to_string(k));
            ui.Press(i % 2 == 0 ? 'y' : 'n');
        });
    ui.Run();
    ui.Finish();

    ASSERT_EQ(asked, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    for (int k = 0; k < 6; ++k) {
        // Answers Yes, No, Yes... went to f5, f4, f3...: the odd files saved.
        const bool saved = (5 - k) % 2 == 0;
        EXPECT_EQ(ReadFile(files[static_cast<size_t>(k)]), saved ? "xret\r\n" : "ret\r\n") << "f" << k;
    }
    EXPECT_NE(ui.IniText().find("[DIRECTORIES]"), std::string::npos) << ui.IniText();
}

} // namespace
} // namespace kestrel::test
