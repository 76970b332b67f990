#include <gtest/gtest.h>

#include "core/help_contexts.hpp"
#include "shell/main_app.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

constexpr const char* kMenuBar = "  File  Edit  Search  Assemble  Debug  Options  Window  Help";
constexpr const char* kStatusKeys = " F1 Help  F2 Save  F3 Open  Alt+F9 Assemble  F9 Build  Ctrl+F9 Run";

// The clock as it is drawn: "  hh:mm:ss" or "   h:mm:ss". Checked by hand:
// std::regex makes GCC warn inside its own code in the sanitizer build.
bool IsClockText(const std::string& text) {
    const auto digit = [](char c, char highest) { return c >= '0' && c <= highest; };
    return text.size() == 10 && text.compare(0, 2, "  ") == 0 && (text[2] == ' ' || digit(text[2], '2')) &&
           text[2] != '0' && digit(text[3], '9') && text[4] == ':' && digit(text[5], '5') && digit(text[6], '9') &&
           text[7] == ':' && digit(text[8], '5') && digit(text[9], '9');
}

TEST(StartupScreenTest, DesktopMenuBarClockAndStatusLine) {
    UiHarness ui;
    ui.Then([&] {
        const std::string top = ui.Row(0);
        EXPECT_EQ(top.substr(0, std::string(kMenuBar).size()), kMenuBar);
        // 24-hour clock in the rightmost ten columns: "  hh:mm:ss" or "   h:mm:ss".
        const std::string clock = top.substr(70);
        EXPECT_TRUE(IsClockText(clock)) << clock;
        const std::string bottom = ui.Row(24);
        EXPECT_EQ(bottom.substr(0, std::string(kStatusKeys).size()), kStatusKeys);
        // The gauge: free bytes right-aligned in the last nine columns.
        const std::string gauge = bottom.substr(71);
        EXPECT_NE(gauge.find_first_of("0123456789"), std::string::npos);
        // The desktop is the classic pattern.
        EXPECT_EQ(static_cast<unsigned char>(ui.Row(12)[40]), 0xB0);
        EXPECT_EQ(ui.Attr(40, 12), 0x71);
    });
    ui.Run();
}

TEST(StartupScreenTest, SaveAssembleBuildRunAreGreyedOnAnEmptyDesktop) {
    UiHarness ui;
    ui.Then([&] {
        const std::string bottom = ui.Row(24);
        auto attrOf = [&](const char* label) { return ui.Attr(static_cast<int>(bottom.find(label)), 24); };
        EXPECT_EQ(attrOf("Help"), 0x70); // enabled: black on grey
        EXPECT_EQ(attrOf("F1"), 0x74);   // key letters in red
        EXPECT_EQ(attrOf("Open"), 0x70);
        for (const char* label : {"Save", "Assemble", "Build", "Run"}) EXPECT_EQ(attrOf(label), 0x78) << label;
    });
    ui.Run();
}

TEST(StartupScreenTest, PrimaryFileEnablesBuildAndRunAndShowsItsName) {
    UiHarness ui(80, 25, "[ASSEMBLER]\r\nPRIMARY_FILE=/work/src/Hello.asm\r\n");
    ui.Then([&] {
        const std::string bottom = ui.Row(24);
        EXPECT_EQ(ui.Attr(static_cast<int>(bottom.find("Build")), 24), 0x70);
        EXPECT_EQ(ui.Attr(static_cast<int>(bottom.find("Run")), 24), 0x70);
        EXPECT_EQ(ui.Attr(static_cast<int>(bottom.find("Assemble")), 24), 0x78);
        ui.Press(tv::kbAltA);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Primary file..."));
        EXPECT_TRUE(ui.ScreenContains("Hello.asm"));
        ui.Press(tv::kbEsc);
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
