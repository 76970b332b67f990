/*
 * Opens the about box on the 80 x 23 desktop and checks, at cells fixed relative to its top-left
 * corner, each logo, version, credit, heading and web-address line along with the attribute of its
 * first cell. It then checks that Enter or Esc closes the box.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/about_box.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// 56 x 14 centred on the 80 x 23 desktop: columns 12..67, rows 5..18.
constexpr int kLeft = 12;
constexpr int kTop = 5;

struct Line {
    int x;
    int y;
    const char* text;
    uint8_t attr; // of the text's first cell
};

class AboutBoxTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(AboutBoxTest, ShowsLogoVersionAndAddressesAndClosesByKey) {
    UiHarness ui;
    ui.Then([&] { RunAboutBox(); });
    ui.Then([&] {
        EXPECT_NE(ui.Row(kTop).find(" About "), std::string::npos) << ui.Row(kTop);
        const std::string web = std::string(kProductWebAddress);
        const std::string nasm = std::string(kAssemblerWebAddress);
        // Centred lines sit in a 50-column area three columns inside the box: a 20-character
        // heading starts at kLeft + 3 + (50 - 20) / 2, which is kLeft + 18.
        const Line lines[] = {
            {kLeft + 12, kTop + 2, "K E S T", 0x7F},
            {kLeft + 13, kTop + 3, "R E L", 0x74},
            {kLeft + 23, kTop + 2, "KESTREL version 1.1", 0x74},
            {kLeft + 23, kTop + 3, kCreditLine, 0x7F},
            {kLeft + 3 + (50 - 20) / 2, kTop + 5, "The KESTREL Web Site", 0x71},
            {kLeft + 3 + (50 - static_cast<int>(web.size())) / 2, kTop + 6, kProductWebAddress, 0x70},
            {kLeft + 3 + (50 - 29) / 2, kTop + 8, "The NetWide Assembler Project", 0x71},
            {kLeft + 3 + (50 - static_cast<int>(nasm.size())) / 2, kTop + 9, kAssemblerWebAddress, 0x70},
        };
        for (const Line& l : lines) {
            EXPECT_EQ(ui.Row(l.y).substr(static_cast<size_t>(l.x), std::string_view(l.text).size()), l.text);
            EXPECT_EQ(ui.Attr(l.x, l.y), l.attr) << l.text;
        }
        // The second line of the assembler heading is hidden below its view.
        EXPECT_EQ(ui.Row(kTop + 10).substr(kLeft + 1, 54), std::string(54, ' '));
        // The OK button, focused.
        EXPECT_EQ(ui.Row(kTop + 11).substr(kLeft + 23, 10), "    OK   \xDC");
        EXPECT_EQ(ui.Attr(kLeft + 24, kTop + 11), 0x2F);
        // Each parameter is one closing key, and both must remove the box from the screen.
        ui.Press(GetParam());
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains("KESTREL version 1.1")); });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxTest, ::testing::Values(tv::kbEnter, tv::kbEsc));

} // namespace
} // namespace kestrel::test
