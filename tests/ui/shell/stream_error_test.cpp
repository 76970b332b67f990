#include <gtest/gtest.h>

#include <fstream>

#include "shell/main_app.hpp"
#include "shell/program_resources.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

TEST(StreamErrorUiTest, ADamagedHintListIsReportedAndTheProgramGoesOn) {
    UiHarness ui;
    const auto res = ui.ProgramDir() / "KESTREL.RES";
    {
        // Change the last byte of the file: inside the hint texts, so the
        // index still reads but the list's checksum fails.
        std::fstream f(res, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(-1, std::ios::end);
        const char c = static_cast<char>(f.get());
        f.seekp(-1, std::ios::end);
        f.put(static_cast<char>(c ^ 0x20));
    }
    CloseResourceFile();
    ASSERT_EQ(OpenResourceFile(ui.ProgramDir().string() + "/"), 0);
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Error reading from file."));
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Error reading from file."));
        EXPECT_TRUE(ui.ScreenContains("F1 Help"));
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
