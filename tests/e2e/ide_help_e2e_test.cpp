// Help on the real terminal: F1 reads KESTREL.HLP from the program directory.

#include <gtest/gtest.h>

#include <fstream>

#include "help_compiler/help_file_writer.hpp"
#include "support/ide_session.hpp"

namespace e2e {
namespace {

// A KESTREL.HLP of the test's own, so that what is seen does not depend on
// the program's help texts: one topic, for the empty desktop (context 0).
void WriteDesktopHelp(const std::filesystem::path& path) {
    kestrel::HelpTopicRecord desktop;
    desktop.contexts = {0};
    desktop.paragraphs = {{true, "The desktop, as the test's own help file tells it."}};
    const std::vector<uint8_t> bytes = kestrel::WriteHelpFile({desktop});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(IdeHelpE2eTest, F1OnTheEmptyDesktopShowsTheHelpWindowAndEscClosesIt) {
    IdeSession ide;
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    WriteDesktopHelp(ide.ProgramDir() / "KESTREL.HLP");
    ide.Term().Send("\x1bOP"); // F1
    // The status line follows the new window in a frame of its own, so the
    // whole screen is waited for, not only the topic.
    const auto helpShown = [&] {
        const std::string screen = ide.Term().ScreenText();
        return screen.find("the test's own help file") != std::string::npos &&
               screen.find(" Help ") != std::string::npos && screen.find("F1 Using help") != std::string::npos;
    };
    ASSERT_TRUE(ide.Term().WaitFor(helpShown)) << ide.Term().ScreenText();
    ide.Term().Send("\x1b"); // Esc
    ASSERT_TRUE(ide.Term().WaitFor(
        [&] { return ide.Term().ScreenText().find("the test's own help file") == std::string::npos; }));
    EXPECT_TRUE(ide.WaitForDesktop());
    EXPECT_EQ(ide.Quit(), 0);
}

} // namespace
} // namespace e2e
