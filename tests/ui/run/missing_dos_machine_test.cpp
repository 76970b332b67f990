#include <gtest/gtest.h>

#include <cctype>

#include "run/missing_dos_machine.hpp"
#include "tv/keys.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

// The characters of a path and of words, row after row: what reads as one
// text across the rows a box wraps it over, without frames, blanks and the
// desktop's pattern.
std::string WordCharacters(UiHarness& ui) {
    std::string text;
    for (int y = 0; y < 25; ++y)
        for (const char c : ui.Row(y))
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == ':') text += c;
    return text;
}

class MissingDosMachineBoxTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MissingDosMachineBoxTest, ShowsTheWholePath) {
    std::string path;
    for (char part = 'a'; path.size() < GetParam(); part = part == 'z' ? 'a' : static_cast<char>(part + 1))
        path += "/" + std::string(9, part);
    path += "/kestrel-dos";
    UiHarness ui;
    ui.Then([&] { ReportMissingDosMachine(path); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Error"));
        EXPECT_NE(WordCharacters(ui).find("TheDOSmachinethatruns.COMprogramswasnotfound:" + path), std::string::npos)
            << path;
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] { EXPECT_FALSE(ui.ScreenContains("was not found")); });
    ui.Run();
}

// On one row of a 40-column box, one row of a wider box, several rows.
INSTANTIATE_TEST_SUITE_P(PathLengths, MissingDosMachineBoxTest, ::testing::Values(10, 60, 300));

TEST(MissingDosMachineTextTest, NamesTheMachineThenItsPathOnALineOfItsOwn) {
    EXPECT_EQ(MissingDosMachineText("/opt/k/kestrel-dos"),
              "The DOS machine that runs .COM programs was not found:\r/opt/k/kestrel-dos");
}

} // namespace
} // namespace kestrel::test
